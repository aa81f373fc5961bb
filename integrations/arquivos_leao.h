#pragma once

// The Leão Jr. (Mate Leão) files: the distributor, its sellers, the customers who bought the
// manufacturer's products in a period, the products, their movement and their stock. Every
// field is a text of fixed width (cut when longer) followed by ";"; numbers are their digits of
// two decimals, unsigned. CP1252, CR LF, written whole under a temporary name as a job.

#include "framework/app/job_runner.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

enum class TipoArquivoLeao { Distribuidor, Vendedores, Clientes, Produtos, Movimento, Saldos };

// The number's digits with two decimals: 1234.5 "123450", -5 "500".
QString DigitosLeao(double valor);

struct MovimentoLeao {
    QString cnpj;
    QString procodbar;
    QString procodbarpe;
    QString unid;
    int codVend = 0;
    QString nome;
    QDate data;
    QString operacaoCod;
    QString operacaoDesc;
    double qtd = 0;
    double vrTotal = 0;
};

// The sales invoices of the branch and period of the manufacturer's products, an item each: the
// customer's CNPJ, the product's bar codes, the order's seller and movement type.
QList<MovimentoLeao> SP_ERP_CONS_MOVIM_MATE_LEAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                 int PCOD_FABRIC, QDate PDT_INI, QDate PDT_FIM);

struct SaldoLeao {
    QString procodbarpe;
    QString unid;
    double estoque = 0;
};

// The branch's current stock of the manufacturer's products.
QList<SaldoLeao> SP_ERP_CONS_SALDOS_MATE_LEAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              int PCOD_FABRIC);

struct PedidoArquivoLeao {
    TipoArquivoLeao tipo = TipoArquivoLeao::Distribuidor;
    int empresa = 0;
    int filial = 0;
    int fabricante = 0;
    QString distribuidor; // the code at Leão Jr., at most 6 characters
    QDate inicio;
    QDate fim;
    QDate hoje; // the stock file's date
};

// The name the save dialog proposes: "DISTRIB", "VENDEDOR", "CLIENTE", "PRODUTOS", "MOVIMENT",
// "SALDOS".
QString NomeArquivoLeao(TipoArquivoLeao tipo);

// The file's records (no rows: none); checks cancels between rows.
QList<QByteArray> RegistrosArquivoLeao(db::Database &db, const PedidoArquivoLeao &pedido,
                                       jobs::JobControl *controle = nullptr);

// The file written at `caminho` through jobs::runJob.
jobs::JobOutcome GeraArquivoLeao(db::Database &db, const PedidoArquivoLeao &pedido,
                                 const QString &caminho);

} // namespace tarvo::integrations
