/*
 * Creates a temporary directory holding a data.mdb made with the default password, the full schema
 * and one brand, "Night Shift", which the screen tests look up by name. QTemporaryDir removes the
 * folder and everything in it when the object is destroyed. path_ keeps the folder's path as a
 * QString for building file and media-folder paths.
 */
#pragma once

// A throw-away program folder with a small data.mdb, as the game finds it
// beside its executable.

#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

namespace slamvale::test {

class ProgramFolder {
public:
    ProgramFolder() {
        // dir_ is declared before path_, so the directory already exists when its path is read
        // here.
        path_ = dir_.path();
        auto db = store::Database::create(dataFile(), std::string(store::kDefaultDatabasePassword));
        store::createSchema(db);
        store::BrandRow brand;
        brand.BrandName = "Night Shift";
        store::insertBrand(db, brand);
    }

    const QString& path() const { return path_; }
    std::filesystem::path dataFile() const {
        return std::filesystem::path(path_.toStdString()) / "data.mdb";
    }
    QString folder(const char* name) const { return path_ + QLatin1Char('/') + name; }
    QByteArray dataBytes() const {
        QFile file(QString::fromStdString(dataFile().string()));
        // Returns an empty array if the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace slamvale::test
