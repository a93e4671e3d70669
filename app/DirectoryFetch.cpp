#include "app/DirectoryFetch.h"

#include "harvest/CategoryImport.h"

namespace gleanory {

DirectoryFetch::DirectoryFetch(const SiteConfig& site, const std::filesystem::path& directoryFile,
                               QObject* parent)
    : QObject(parent) {
  thread_ = std::thread([this, site, directoryFile] {
    bool fetched = true;
    try {
      FetchCategoryDirectory(site, directoryFile, &stop_);
    } catch (const CategoryImportError&) {
      fetched = false;
    }
    const bool stopped = stop_;
    // Queued: runs on this object's thread, and not at all once it is gone.
    QMetaObject::invokeMethod(
        this, [this, fetched, stopped] { emit Finished(fetched && !stopped, stopped); },
        Qt::QueuedConnection);
  });
}

DirectoryFetch::~DirectoryFetch() {
  Stop();
  thread_.join();
}

}  // namespace gleanory
