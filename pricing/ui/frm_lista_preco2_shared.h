#pragma once

// Shared by the price list window's builder and its handlers: text helpers and the columns of
// the items and ranges grids.

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::pricing::lista_preco2 {

inline QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString L(const char *latin)
{
    return QString::fromLatin1(latin);
}

using Colunas = QList<QPair<const char *, QString>>;

// The grid keeps its columns while the dataset is closed or reopens; the fields take the same
// titles for the editors that read them.
inline void rotula(db::Dataset &d, db::DatasetModel *model, const Colunas &colunas)
{
    if (model) {
        QList<db::DatasetModel::Column> grade;
        for (const auto &[nome, titulo] : colunas)
            grade.append({L(nome), titulo});
        model->setColumns(grade);
    }
    if (!d.Active())
        return;
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    for (const auto &[nome, titulo] : colunas)
        if (db::Field *f = d.FindField(L(nome))) {
            f->SetVisible(true);
            f->SetDisplayLabel(titulo);
        }
}

// The items grid's columns; value lists and commission ranges change some of them.
inline Colunas colunasItens(bool valor, bool faixa)
{
    Colunas colunas{{"COD_PROD_EXIB", S("Código")},
                    {"DESCRICAO_PROD", S("Descrição")},
                    {"VR_CUSTO_ATUAL", S("Vlr. Padrão")},
                    {"VR_COMPRA", S("Vlr. Compra")},
                    {"PERC_LUCRO", valor ? S("Reaj.R$") : S("Reaj. (%)")},
                    {"VR_VENDA", S("Vlr. Venda")},
                    {"DESCONTO_MAXIMO", valor ? S("Desc.R$") : S("Desc. Máx. (%)")},
                    {"VLR_MIN", S("Vlr.Mín.")}};
    if (faixa)
        colunas << QPair<const char *, QString>{"COMISSAO_MIN", S("Comissão Min")}
                << QPair<const char *, QString>{"COMISSAO_MAX", S("Comissão Max")};
    else
        colunas << QPair<const char *, QString>{"PER_COMISSAO", S("Comissão")};
    colunas << QPair<const char *, QString>{"ATIVO", QStringLiteral("Ativo")}
            << QPair<const char *, QString>{"DESTAQUE", QStringLiteral("Destaque")}
            << QPair<const char *, QString>{"OBS", QStringLiteral("Obs.")};
    return colunas;
}

inline Colunas colunasFaixas()
{
    return {{"QTD_MIN", S("Qtd. Mín.")},
            {"UNID", S("Un. Mín.")},
            {"QTD_MAX", S("Qtd. Máx.")},
            {"UNID2", S("Un. Máx.")},
            {"PERC_REAJUSTE", QStringLiteral("Reajuste (%)")},
            {"VLR_VENDA", QStringLiteral("Vlr. Venda")},
            {"PERC_DESCONTO", QStringLiteral("Desc (%).")},
            {"Vlr_Desc", QStringLiteral("Vlr. Min")}};
}

} // namespace tarvo::pricing::lista_preco2
