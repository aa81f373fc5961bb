#pragma once

// ":: Detalhes do Endereço ::" (the delivery address of an order, read only) and
// ":: Parcelas Definidas no Pedido de Venda ::" (the due dates defined at the order's issue).

#include "framework/db/row_set.h"

#include <QDialog>

class QPlainTextEdit;
class QTableWidget;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// The memo of the order's address: an e-commerce order's own address, else the row of the
// customer's address list `enderecos` whose COD_ENDERECO is `codEndereco` (its current row when
// none matches). A failing query shows "ERRO ao pesquisar endereço do pedido!" and gives an
// empty text.
QString TextoEnderecoPedido(db::Database &db, int company, int order, bool ecommerce,
                            db::Dataset *enderecos, const QVariant &codEndereco);

class TfrmDetalhesEndereco : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDetalhesEndereco(const QString &texto, QWidget *parent = nullptr);
    QPlainTextEdit *mmDetalhesEndereco;
};

class TfrmAuditoriaParcelasPedido : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAuditoriaParcelasPedido(const db::RowSet &parcelas, QWidget *parent = nullptr);
    QTableWidget *grdParcelas;
};

} // namespace tarvo::sales
