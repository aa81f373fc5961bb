#pragma once

// The fiscal adjustment of posted entries (TfrmAjustaFiscalEntradas): the entry-book lines of
// VW_ERP_LIVRO_ENTRADA grouped per entry, one entry's header (CE_MOVIM) and items
// (CE_MOVIM_ITEM) with their book values, the checks (each item's base + exempt + other equal
// to its accounting value; the issue date not after the entry and exit dates) and the save of
// header and items in one transaction, the header's book totals the plain sums of the items.

#include "invoicing/trat_fisc_register.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct TotaisLivroEntrada {
    double contabil = 0;
    double base = 0;
    double icms = 0;
    double isentas = 0;
    double outras = 0;
};

struct ItemAjusteFiscal {
    int ITEM = 0;
    QString DESCRICAO;
    double VR_LV_CONTABIL = 0;
    double ICMS = 0;
    double VR_LV_BASE_CALC_ICMS = 0;
    double VR_LV_ICMS = 0;
    double VR_LV_ISENTAS = 0;
    double VR_LV_OUTRAS = 0;
    QString CFOP_NFE;
};

struct LancamentoAjusteFiscal {
    int COD_EMP = 0;
    int COD_DIV = 0;
    int COD_FORN = 0;
    int LANC = 0;
    int DOC = 0;
    QDate DT_EMISSAO;
    QDate DT_SAIDA;
    QDate DATA;
    QString ESPECIE;
    QString SERIE;
    QString CFOP;
    QString MODELO;
    TotaisLivroEntrada totais;
    QList<ItemAjusteFiscal> itens;
};

// "Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!" when base +
// exempt + other, rounded to the cent, is not the accounting value; else empty.
QString ValidaValoresItem(double contabil, double base, double isentas, double outras);

// The items' plain sums; false with the first item's refusal in `erro`.
bool TotalizaItens(const QList<ItemAjusteFiscal> &itens, TotaisLivroEntrada &totais, QString &erro);

// The date checks of the save; `campo` "DATA" or "DT_SAIDA". An empty exit date counts as
// earlier than the issue date.
QString ValidaDatas(const LancamentoAjusteFiscal &l, QString &campo);

// The entry of those keys with its items (and their products' descriptions); false when the
// header is not there.
bool LeLancamentoAjusteFiscal(db::Database &db, int company, int branch, int party, int lanc,
                              int doc, LancamentoAjusteFiscal &l);

// Writes the header (dates, species, series, model, CFOP and the items' totals) and every item
// in one transaction; any refusal throws before anything is written, any failure rolls both
// back. Blank item CFOPs are stored null.
void GravaAjusteFiscal(db::Database &db, LancamentoAjusteFiscal l);

enum class OpcaoPesquisaLivro { Parte, Documento, CFOP, CNPJ, Data };

// The list: entry-book lines of the company grouped per entry, filtered by the option (the
// "Data" option lists the lines dated on or before `dataBase`, whatever `semelhanca` says),
// only undated lines when asked; undated lines first, then the newest.
invoicing::ConsultaRegistro PesquisaLancamentosFiscais(int company, bool filtro,
                                                       OpcaoPesquisaLivro opcao,
                                                       const QString &texto, bool semelhanca,
                                                       const QDate &dataBase, bool somenteSemData);

} // namespace tarvo::purchasing
