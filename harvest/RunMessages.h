#pragma once

// What a front end tells the user about starting and ending a run (UTF-8),
// the same words in the window and on the command line.

namespace gleanory::messages {

inline constexpr char kNoKeyword[] = "キーワードが入力されていません。";
inline constexpr char kNoCategory[] = "中分類、小分類は１つ以上を選択してください。";
inline constexpr char kFileInUse[] =
    "選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。";
inline constexpr char kFileNotWritable[] =
    "選択されたファイルには書き込みができない為\n保存することができませんでした。";
inline constexpr char kStartText[] = "ページ情報を取得中です。しばらくお待ちください。";
inline constexpr char kCompleted[] = "情報の取得が完了しました。";
inline constexpr char kCompletedQuestion[] =
    "情報の取得が完了しました。\n保存したファイルを開きますか？";
inline constexpr char kNothingFound[] = "該当する情報は見つかりませんでした。";
inline constexpr char kSiteUnreachable[] =
    "サイトへのアクセスができませんでした。\r\nしばらく時間を置いてから再度実行してください。";

}  // namespace gleanory::messages
