#pragma once

// ":: Ocorrência Coletiva ::", the receipt's dialog that gives one occurrence to every document
// of the load still without one. It stands beside the receipt window without blocking it and
// frees itself when closed.

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmOcorrColetivaLg : public QDialog {
    Q_OBJECT
public:
    // `aposGravar` runs after the occurrence was given (the receipt reloads its documents).
    TfrmOcorrColetivaLg(db::Database &db, int romId, std::function<void()> aposGravar,
                        QWidget *parent = nullptr);

    static QString Caption();

    // Nothing when every document of the load has its occurrence; else the dialog, shown
    // without blocking at 100, 100.
    static TfrmOcorrColetivaLg *Abre(db::Database &db, int company, int romId,
                                     std::function<void()> aposGravar, QWidget *parent);

    // "Salvar": "Informa a ocorrência" without a choice; else the occurrence for the documents
    // without one, then the window closes. True when written.
    bool btnSalvarClick();

    QComboBox *dblOcorrencia = nullptr;
    QPushButton *btnSalvar = nullptr, *btnFechar = nullptr;

private:
    db::Database &db_;
    int romId_;
    std::function<void()> aposGravar_;
};

} // namespace tarvo::logistics
