#pragma once

// ":: Implante Lactos Fiscais Inicial ::": rebuilds the entry and exit books' values of the
// current company's stored documents, for a first use of the books (invoice menu row
// "Implante Lactos Fiscais").

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmImplanteLactosFiscais : public QWidget {
    Q_OBJECT
public:
    explicit TfrmImplanteLactosFiscais(db::Database &db, int company, QWidget *parent = nullptr);
    static QString Caption(); // ":: Implante Lactos Fiscais Inicial ::"

    // "Implantar": the entry book, the exit book or both (entries first).
    void actImplantarExecute();

    QRadioButton *rdbEntradas = nullptr;
    QRadioButton *rdbSaidas = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    QPushButton *btnImplantar = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *stbPrincipal = nullptr;

private:
    db::Database &db_;
    int company_;
};

} // namespace tarvo::invoicing
