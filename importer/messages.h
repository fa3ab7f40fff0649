// VocImport's messages to the person at the console (UTF-8 on the Linux console). A message that
// names a file is followed by the name directly.
#pragma once

#include <string_view>

namespace importer::message {

inline constexpr std::string_view kUsage = "Формат : VocImport  словарь  исходный_текст";
inline constexpr std::string_view kFileNotFound = "Файл не найден : ";
inline constexpr std::string_view kCannotRead = "Невозможно прочитать файл : ";
inline constexpr std::string_view kUnknownFormat = "Неизвестный формат словаря : ";
inline constexpr std::string_view kTruncated = "Файл оборван : ";
inline constexpr std::string_view kBrokenStream = "Испорченный сжатый поток : ";
inline constexpr std::string_view kBadStructure = "Ошибочная структура файла : ";
inline constexpr std::string_view kPastEnd = "Статья за концом файла : ";
inline constexpr std::string_view kRecordPrefix = "Запись ";
inline constexpr std::string_view kRecordSeparator = ". ";
inline constexpr std::string_view kOutputIsInput = "Выходной файл совпадает с входным : ";
inline constexpr std::string_view kCannotCreate = "Невозможно создать файл : ";
inline constexpr std::string_view kWriteError = "Ошибка записи в файл : ";

inline constexpr std::string_view kProgress = "\rОбработано записей : ";
inline constexpr std::string_view kSummaryRead = "Прочитано записей : ";
inline constexpr std::string_view kSummaryWritten = ", записано : ";
inline constexpr std::string_view kSummaryCut = ", укорочено : ";
inline constexpr std::string_view kSummarySkipped = ", пропущено : ";
inline constexpr std::string_view kSummaryOverLimit = ", не записано сверх предела ";
inline constexpr std::string_view kSummaryOverLimitCount = " : ";

} // namespace importer::message
