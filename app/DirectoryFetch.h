#pragma once

// Downloads the site's category directory page on a thread of its own, so
// that the window stays usable while the page comes and the download can
// be stopped.

#include <QObject>
#include <atomic>
#include <filesystem>
#include <thread>

#include "site/SiteConfig.h"

namespace gleanory {

class DirectoryFetch : public QObject {
  Q_OBJECT

 public:
  // Starts downloading the directory page into `directoryFile`.
  DirectoryFetch(const SiteConfig& site, const std::filesystem::path& directoryFile,
                 QObject* parent = nullptr);
  // Stops a download under way and waits for its thread.
  ~DirectoryFetch() override;
  DirectoryFetch(const DirectoryFetch&) = delete;
  DirectoryFetch& operator=(const DirectoryFetch&) = delete;

  // Asks the download to stop; Finished follows soon after.
  void Stop() { stop_ = true; }

 signals:
  // On the thread of this object, once the download has ended: `fetched`
  // when the page came, `stopped` when Stop ended it first.
  void Finished(bool fetched, bool stopped);

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace gleanory
