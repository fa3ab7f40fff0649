// VocImport's console texts, as CP866 (shown as UTF-8 on the Linux console). Texts it shares with
// the other tools are those of dictionary/tool_messages.h. A text that names a file is followed
// by the name directly.
#pragma once

#include "dictionary/cp866.h"
#include "dictionary/tool_messages.h"

namespace importer::message {

using dictionary::cp866::text;

inline constexpr auto kUsage =
    text(u8"Формат : VocImport  [--phonetic x-sampa]  словарь  исходный_текст");
inline constexpr auto kHelpPhonetic =
    text(u8"  --phonetic x-sampa  транскрипции в X-SAMPA вместо учебной записи");
using dictionary::message::kFileNotFound;
inline constexpr auto kCannotRead = text(u8"Невозможно прочитать файл : ");
inline constexpr auto kUnknownFormat = text(u8"Неизвестный формат словаря : ");
inline constexpr auto kTruncated = text(u8"Файл оборван : ");
inline constexpr auto kBrokenStream = text(u8"Испорченный сжатый поток : ");
inline constexpr auto kBadStructure = text(u8"Ошибочная структура файла : ");
inline constexpr auto kPastEnd = text(u8"Статья за концом файла : ");
inline constexpr auto kRecord = text(u8"Запись ");
inline constexpr auto kRecordEnd = text(u8". ");
inline constexpr auto kOutputIsInput = text(u8"Выходной файл совпадает с входным : ");
inline constexpr auto kCannotCreate = text(u8"Невозможно создать файл : ");
inline constexpr auto kWriteError = text(u8"Ошибка записи в файл : ");

// The progress counter is VocList's.
using dictionary::message::kRecordsDone;
inline constexpr auto kSummaryRead = text(u8"Прочитано записей : ");
inline constexpr auto kSummaryWritten = text(u8", записано : ");
inline constexpr auto kSummarySplit = text(u8", разделено на части : ");
inline constexpr auto kSummaryRecords = text(u8", всего записей : ");
inline constexpr auto kSummaryCut = text(u8", укорочено : ");
inline constexpr auto kSummarySkipped = text(u8", пропущено : ");
inline constexpr auto kSummaryOverLimit = text(u8", не записано сверх предела ");
inline constexpr auto kSummaryOverLimitCount = text(u8" : ");
inline constexpr auto kSummaryDropped = text(u8", опущено символов : ");

} // namespace importer::message
