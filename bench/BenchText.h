#pragma once

// A deterministic mixed Japanese and English text for the benchmarks, in
// UTF-16: kanji compounds, hiragana, katakana, half-width katakana with
// voiced marks, full-width letters and digits, ASCII words and numbers,
// punctuation, spaces and line breaks, in sentences of random length. The
// same length always gives the same text, on every platform: the pieces are
// drawn with std::mt19937, whose output the language fixes, reduced by
// modulo rather than through a distribution, whose output it does not.
//
// The text holds no combining marks, no numbers of category No or Nl, no
// vertical tab, U+0085 or U+180E, so that "\w", "\s" and "[[:alpha:]]" mean
// the same here for engines that draw those classes slightly differently.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace gleanory::bench {

inline constexpr std::size_t kMixedTextUnits = 512 * 1024;  // 1 MiB of UTF-16

// The text, cut at a piece boundary once it reaches `units` code units.
inline std::u16string MixedJapaneseEnglishText(std::size_t units = kMixedTextUnits) {
  static constexpr std::u16string_view kKanji[] = {
      u"質問", u"回答", u"日本語",   u"東京都", u"会社員",   u"問題解決", u"最新情報", u"設定",
      u"電源", u"画面", u"動作確認", u"原因",   u"方法",     u"料金",     u"契約",     u"写真",
      u"自動", u"保存", u"起動",     u"文字化", u"検索結果", u"家族",     u"旅行",     u"天気",
  };
  static constexpr std::u16string_view kHiragana[] = {
      u"について",     u"ですが", u"してください", u"ありがとうございます", u"が",     u"を",
      u"に",           u"は",     u"の",           u"でしょうか",           u"ません", u"ように",
      u"かもしれない", u"がいど",
  };
  static constexpr std::u16string_view kKatakana[] = {
      u"パソコン",     u"スマートフォン", u"インターネット", u"ダウンロード", u"ガイド", u"メール",
      u"ソフトウェア", u"プリンター",     u"バッテリー",     u"ルーター",     u"ア",     u"データ",
  };
  static constexpr std::u16string_view kHalfWidthKana[] = {
      u"ｶﾞｲﾄﾞ", u"ﾀﾞｳﾝﾛｰﾄﾞ", u"ﾊﾟｿｺﾝ", u"ﾃﾞｰﾀ", u"ｽﾏｰﾄﾌｫﾝ", u"ﾎﾟｲﾝﾄ", u"ｱｲ",
  };
  static constexpr std::u16string_view kFullWidth[] = {
      u"ＡＢＣ", u"ＰＣ", u"１２３", u"２０２４年", u"ＵＳＢ", u"ａｂｃ", u"Ｗｉ－Ｆｉ",
  };
  static constexpr std::u16string_view kAscii[] = {
      u"Windows", u"error", u"update", u"the", u"file", u"ABC",   u"iPhone",
      u"Wi-Fi",   u"Excel", u"abc",    u"OK",  u"café", u"naïve",
  };
  static constexpr std::u16string_view kNumbers[] = {
      u"404", u"2024", u"v1.2.3", u"100%", u"3.14", u"12,345", u"0120-123-456",
  };
  static constexpr std::u16string_view kPunctuation[] = {
      u"、", u"。", u"！", u"？", u"「", u"」", u"（", u"）", u"・",
      u",",  u".",  u"!",  u"?",  u"(",  u")",  u":",  u"～", u"\u3000",
  };
  struct TPieceKind {
    const std::u16string_view* pieces;
    std::size_t count;
    unsigned weight;  // out of 100
    bool spaced;      // followed by an ASCII space
  };
  static constexpr TPieceKind kKinds[] = {
      {kKanji, std::size(kKanji), 24, false},
      {kHiragana, std::size(kHiragana), 24, false},
      {kKatakana, std::size(kKatakana), 12, false},
      {kHalfWidthKana, std::size(kHalfWidthKana), 4, false},
      {kFullWidth, std::size(kFullWidth), 4, false},
      {kAscii, std::size(kAscii), 16, true},
      {kNumbers, std::size(kNumbers), 6, true},
      {kPunctuation, std::size(kPunctuation), 10, false},
  };

  std::mt19937 random(20240302);
  std::u16string text;
  text.reserve(units + 64);
  unsigned sentenceLeft = 0;
  while (text.size() < units) {
    if (sentenceLeft == 0) {
      // A sentence ends with a full stop and, now and then, a line break.
      if (!text.empty()) text += u"。";
      const unsigned end = random() % 8;
      if (end == 0) text += u"\r\n";
      if (end == 1) text += u"\n";
      if (end == 2) text += u"\t";
      sentenceLeft = 4 + random() % 20;
    }
    --sentenceLeft;
    unsigned pick = random() % 100;
    for (const TPieceKind& kind : kKinds) {
      if (pick >= kind.weight) {
        pick -= kind.weight;
        continue;
      }
      text += kind.pieces[random() % kind.count];
      if (kind.spaced) text += u' ';
      break;
    }
  }
  return text;
}

}  // namespace gleanory::bench
