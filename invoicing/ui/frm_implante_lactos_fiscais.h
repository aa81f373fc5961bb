#pragma once

// ":: Implante Lactos Fiscais Inicial ::": rebuilds the entry and exit books' values of the
// current company's stored documents, for a first use of the books (invoice menu row
// "Implante Lactos Fiscais"). The rebuild runs as a job: on a worker thread with a connection of
// its own, the window told when it ends.

#include <QFutureWatcher>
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
    ~TfrmImplanteLactosFiscais() override;
    static QString Caption(); // ":: Implante Lactos Fiscais Inicial ::"

    // "Implantar": the entry book, the exit book or both (entries first), started in the
    // background; nothing while a run is on.
    void actImplantarExecute();
    bool emExecucao() const;

    QRadioButton *rdbEntradas = nullptr;
    QRadioButton *rdbSaidas = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    QPushButton *btnImplantar = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *stbPrincipal = nullptr;

private:
    void concluido();

    QFutureWatcher<QString> *job_ = nullptr;
    db::Database &db_;
    int company_;
};

} // namespace tarvo::invoicing
