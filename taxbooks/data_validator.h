#pragma once

// The data validator's checks of the registers the tax files depend on: customers, suppliers,
// products and receivables of the current company. Each check only reports what it finds; the
// user corrects the registers. The customers' delivery and billing addresses may be rebuilt
// from their main address, by an administrator, in one transaction.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

enum class AreaValidacao { Clientes, Fornecedores, Produtos, ContasReceber };

// "CLIENTES", "FORNECEDORES", "PRODUTOS", "CONTAS A RECEBER".
QString NomeAreaValidacao(AreaValidacao area);
// "Clientes", "Fornecedores", "Produtos", "Contas a Receber".
QString TituloAreaValidacao(AreaValidacao area);
// "CLIENTE", "FORNECEDOR", "PRODUTO", "TÍTULO".
QString EntidadeAreaValidacao(AreaValidacao area);

struct CriticaValidacao {
    qint64 codigo = 0;
    QString tabela;
    QString campo;
    QString critica;
    QString coluna;
};

// The findings of one area for the company, ordered by code.
QList<CriticaValidacao> ExecutaValidacao(db::Database &db, AreaValidacao area, int empresa);
// The catalogue of the area's checks (table, column and critique of each).
QList<CriticaValidacao> CatalogoValidacoes(AreaValidacao area);

// The text shown after a run: "Foi encontrada 1 inconsistência nos dados de CLIENTES!", …
QString TextoResultadoValidacao(const QString &area, int encontradas);
// The distinct critiques, in alphabetical order.
QStringList CriticasDistintas(const QList<CriticaValidacao> &criticas);
// The findings whose critique is one of `escolhidas`; none chosen, or "TODAS" alone: all.
QList<CriticaValidacao> FiltraCriticas(const QList<CriticaValidacao> &criticas,
                                       const QStringList &escolhidas);
// The findings as a spreadsheet, sheet "Validador - " + title.
void ExportaValidacao(AreaValidacao area, const QList<CriticaValidacao> &criticas,
                      const QString &arquivo);

// The fiscal consistency of the company's products (PRC_ERP_CONSISTENCIA_TRIB, every NCM):
// one row per product and tax finding; its critique is the first of the routine's five that
// holds more than blanks (kept as given), empty when none does.
struct ConsistenciaFiscal {
    QVariantMap campos;
    QString critica;
};
// The fields of a finding in grid order, CRITICA third.
QStringList ColunasConsistenciaFiscal();
QList<ConsistenciaFiscal> ExecutaConsistenciaFiscal(db::Database &db, int empresa);
// What the fiscal routine checks (its @PTIPO 1): one tax and critique per row.
struct VerificacaoFiscal {
    QString imposto;
    QString critica;
};
QList<VerificacaoFiscal> CatalogoConsistenciaFiscal(db::Database &db, int empresa);
// "Foi encontrada 1 inconsistência fiscal!", …
QString TextoResultadoConsistenciaFiscal(int encontradas);
// The findings as a spreadsheet, sheet "Validador - Consistência Fiscal".
void ExportaConsistenciaFiscal(const QList<ConsistenciaFiscal> &linhas, const QString &arquivo);

// Replaces the company's TCLIENTES_ENDERECOS rows by one delivery and one billing address per
// customer, copied from the customer's main address. Throws Error unless `usuario` is an
// administrator; any failure leaves the rows as they were.
void RecriaEnderecosClientes(db::Database &db, int empresa, int usuario);

} // namespace tarvo::taxbooks
