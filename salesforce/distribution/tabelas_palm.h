#pragma once

// The 17 Palm tables a Palm handheld receives: each file's name, database name, type,
// creation date (fixed per file) and fields in record order, declared once. Creator "RyS1"
// for all; the file name is the database name + ".PDB".

#include "salesforce/distribution/palm_database.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::salesforce {

enum class TabelaPalm {
    Produtos,
    Classes,
    LstPrcProdutos,
    Cidades,
    CondPagto,
    Clientes,
    Config,
    PosicFinan,
    CredCli,
    PedVenda,
    PedVendaItem,
    VerbaComercial,
    RoteiroVisita,
    SincAuto,
    LstPrcItemQtd,
    NfAliq,
    TratFiscal,
};

struct LayoutTabelaPalm {
    QString nome;     // database name, "PRODUTOS"
    QByteArray tipo;  // "U001"
    QDateTime criacao;
    QList<PalmField> campos;

    QString arquivo() const { return nome + QStringLiteral(".PDB"); }
    // The index of a field; -1 when the table has none.
    int campo(const QString &name) const;
};

// The creator of every handheld table.
QByteArray CriadorTabelasPalm(); // "RyS1"

const LayoutTabelaPalm &layoutTabelaPalm(TabelaPalm tabela);
// Every table, in the order above.
QList<TabelaPalm> todasTabelasPalm();

// The file of a table: its header and the records, nothing else set.
PalmDatabase bancoTabelaPalm(TabelaPalm tabela, const QList<QByteArray> &registros);

} // namespace tarvo::salesforce
