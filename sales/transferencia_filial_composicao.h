#pragma once

// What the transfer wizard composes before the run: the branches its parameters allow, the
// products with the figures the wizard shows, and the items of a transfer being continued.

#include "sales/transferencia_filial_execucao.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct FilialTransferencia {
    int codDiv = 0;
    QString razaoSocial;
    // "001-MATRIZ": the code as three digits, a dash and the name.
    QString texto() const;
};

// The distinct origin branches of the company's parameters, by code.
QList<FilialTransferencia> OrigensTransferencia(db::Database &db, int empresa);
// The destinations parameterised for the origin, by code.
QList<FilialTransferencia> DestinosTransferencia(db::Database &db, int empresa, int origem);
// The code of a combo text: what comes before the first "-"; 0 when there is none.
int CodigoFilialTexto(const QString &texto);

// A product as the composition shows it (the unit value is its purchase price).
struct ProdutoTransferencia {
    int codProd = 0;
    QString descricao;
    QString unid;
    QString fatorUn;
    QString peUnid;
    QString origMerc;
    double vrCompra = 0;
    double vrVenda = 0;
    double fator = 0; // the product's conversion factor
    double peQtd = 0; // the product's packaging quantity
};

std::optional<ProdutoTransferencia> LeProdutoTransferencia(db::Database &db, int empresa,
                                                           int codProd);

// One row of the composition.
struct ItemComposicaoTransferencia {
    ProdutoTransferencia produto;
    double qtd = 0;
    double vrUnit = 0;
    double fator = 0; // quantity in the conversion unit
    double peQtd = 0; // quantity in packagings
};

bool ProdutoNaoInserido(const QList<ItemComposicaoTransferencia> &itens, int codProd);

// A new quantity on a row: its conversion and packaging quantities follow.
void AlteraQuantidadeItem(ItemComposicaoTransferencia &item, double qtd);

// The stored items of a pending transfer with today's product figures and purchase price.
QList<ItemComposicaoTransferencia> ItensTransferenciaPendente(db::Database &db, int empresa,
                                                              int codTrans);

// The run's header, record items and order items from the composition.
void PreparaExecucaoTransferencia(ExecucaoTransferencia &execucao,
                                  const QList<ItemComposicaoTransferencia> &itens);

} // namespace tarvo::sales
