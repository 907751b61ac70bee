#pragma once
// The version line of the about box: the product version in its short form with the build and the
// distribution number of the installation.

#include "core/ProjectRCVersion.h"

#include <QString>

#include <optional>

// The version without its first ".0 " (replaced by one blank) and without a final ".0".
QString ShortProductVersion(QString version);

// The number after the last "." of value "Version" in section "Version" of distrib.ini in the
// folder (the whole text when it has no dot); nothing when the file, value or text is missing.
std::optional<int> ReadDistributionNumber(const QString& localSystemFolder);

// The short version followed, when there is a build, by " (<word> <n>)" or " (<word> <build>.<distribution>)":
// the build alone when it equals the distribution number or there is none, the distribution
// number alone when the build is smaller, both otherwise.
QString AboutVersionText(const QString& productVersion, std::optional<quint32> build,
                         std::optional<int> distribution, const QString& buildWord);
