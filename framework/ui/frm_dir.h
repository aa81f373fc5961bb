#pragma once

// The folder chooser of export and import routines. Callers create it, show it modally and read
// DiretorioSelecionado(), which holds the confirmed folder with a trailing separator and is left
// as it was when the window is closed without confirming.

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QFileSystemModel;
class QToolBar;
class QTreeView;

namespace tarvo {

QString &DiretorioSelecionado();

class TfrmDir : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDir(QWidget *parent = nullptr);
    ~TfrmDir() override;

    QComboBox *cbDrive = nullptr;
    QTreeView *dlbDir = nullptr;
    QToolBar *tlbButton = nullptr;
    QAction *actOK = nullptr;
    QAction *actFechar = nullptr;

    // Selects the folder in the list (tests and callers that start somewhere).
    void selecionaPasta(const QString &path);
    QString pastaSelecionada() const;

    void actOKExecute();
    void actFecharExecute();

private:
    QFileSystemModel *model_ = nullptr;
};

} // namespace tarvo
