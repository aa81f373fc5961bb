#pragma once

// Stand-ins for the windows and data modules of areas that are not built yet, kept in this one
// file so that each can be replaced when its area lands. A placeholder window says that the
// routine is not available yet; a placeholder data module holds no dataset.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace tarvo::shell {

// The window opened for a routine whose window does not exist yet. Its object name is the
// class name it stands for.
class TfrmRotinaIndisponivel : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRotinaIndisponivel(const QString &className, QWidget *parent = nullptr);
    static QString Message(); // "Rotina ainda não disponível"
};

// Registers the placeholder window under each class name not registered yet.
void registerPlaceholderWindows(const QStringList &classNames);

// A data module with no datasets, named after the class it stands for.
class TPlaceholderDataModule : public QObject {
    Q_OBJECT
public:
    explicit TPlaceholderDataModule(const QString &className, QObject *parent = nullptr);
};

// The area data modules made after the main data module, in their order.
QStringList areaDataModuleClasses();

// Creates the placeholders of these classes, in order.
std::vector<std::unique_ptr<TPlaceholderDataModule>> createDataModules(const QStringList &classes);

} // namespace tarvo::shell
