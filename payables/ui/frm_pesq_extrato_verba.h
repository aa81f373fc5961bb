#pragma once

// The statement report's customer and product searches on the search template: by code (a whole
// number, equal) or by a part of the name (the default). Enter on a row or a double-click takes
// it and closes; "Fechar" closes taking nothing.

#include "framework/ui/frm_temp_pesq.h"

#include <QPair>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class TfrmPesqExtratoVerba : public TfrmTempPesq {
    Q_OBJECT
public:
    bool Escolhido() const { return escolhido_; }
    // The taken row as "code-name"; empty while none was taken.
    QString TextoEscolhido() const;

protected:
    TfrmPesqExtratoVerba(db::Database &db, const QString &classe, const QString &caption,
                         const QString &nome, QWidget *parent);
    void actLocalizarExecute() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual QPair<QString, QVariantList> comando(std::optional<int> codigo,
                                                 const QString &texto) const = 0;

private:
    void escolhe();
    db::Database &db_;
    QString nome_;
    bool escolhido_ = false;
};

// ":: Pesquisa Cliente ::": the customers of the orders the seller's entries name since his last
// closing.
class TfrmPesqCli : public TfrmPesqExtratoVerba {
    Q_OBJECT
public:
    TfrmPesqCli(db::Database &db, int vendedor, QWidget *parent = nullptr);

protected:
    QPair<QString, QVariantList> comando(std::optional<int> codigo,
                                         const QString &texto) const override;

private:
    int vendedor_;
};

// ":: Pesquisa Produtos ::": the current company's products.
class TfrmPesqProd : public TfrmPesqExtratoVerba {
    Q_OBJECT
public:
    explicit TfrmPesqProd(db::Database &db, QWidget *parent = nullptr);

protected:
    QPair<QString, QVariantList> comando(std::optional<int> codigo,
                                         const QString &texto) const override;
};

} // namespace tarvo::payables
