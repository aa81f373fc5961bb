#include "pricing/hist_alt_prc.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "logistics/etiqueta_gondola.h"
#include "pricing/routine_values.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::pricing {

namespace {

const QString kMoney = QStringLiteral("#,0.00;-#,0.00");
const QString kQuantity = QStringLiteral("#,0.000;-#,0.000");
const QString kLabelMoney = QStringLiteral("#,0.00;(#,0.00)");

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

QVariant decimal(const QVariant &value, int decimals)
{
    if (value.isNull())
        return QVariant();
    return ArredondaValor(value.toDouble(), decimals);
}

// The grouping, '1' to '6'; anything else is refused naming the parameter.
int ordemHistorico(const QString &valor)
{
    const QString v = valor.trimmed();
    if (v.isEmpty())
        throw Error(QStringLiteral("Parâmetro @PORDEM não informado."));
    bool ok = false;
    const int ordem = v.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Valor inválido em @PORDEM: \"%1\".").arg(valor));
    return OpcaoRotina("PORDEM", ordem, 1, 6);
}

const QStringList kHistColumns{
    QStringLiteral("COD_EMP"),      QStringLiteral("COD_PROD"),     QStringLiteral("COD_PROD_EXIBE"),
    QStringLiteral("COD_LSTPRC"),   QStringLiteral("IT_VR_VENDA"),  QStringLiteral("ITH_VR_VENDA"),
    QStringLiteral("CLASSE"),       QStringLiteral("PROD_DESC"),    QStringLiteral("FABRICANTE"),
    QStringLiteral("SET_ESTOQ"),    QStringLiteral("SET_BALANCA"),  QStringLiteral("LST_DESC"),
    QStringLiteral("FLAG_MSG"),     QStringLiteral("QTD_SEQ"),      QStringLiteral("QTDH_SEQ"),
    QStringLiteral("QTD_MIN"),      QStringLiteral("QTDH_MIN"),     QStringLiteral("QTD_MAX"),
    QStringLiteral("QTDH_MAX"),     QStringLiteral("QTD_VLRVENDA"), QStringLiteral("QTDH_VLRVENDA"),
    QStringLiteral("COD_GRUPO"),    QStringLiteral("GRUPO"),        QStringLiteral("TIPO"),
};

QString flagMessage(const QVariant &before, const QVariant &now)
{
    if (before.isNull())
        return QStringLiteral("NOVO");
    const double b = ArredondaValor(before.toDouble(), 2), n = ArredondaValor(now.toDouble(), 2);
    if (n > b)
        return QStringLiteral("AUMENTO");
    if (n < b)
        return QStringLiteral("REDUÇÃO");
    return QStringLiteral("MANTIDO");
}

} // namespace

db::RowSet PRC_ERP_CONS_HISTALTPRC(db::Database &db, const PRC_ERP_CONS_HISTALTPRC_Args &args)
{
    const int company = args.PCOD_EMP;
    const int order = ordemHistorico(args.PORDEM);
    const bool labels = FlagRotina("PETIQ", args.PETIQ);
    const auto [from, to] = logistics::PeriodoHistoricoPrecos(args.PDT_INI, args.PDT_FIM);

    QVariantList params{company, from, to};
    QString sql = QStringLiteral(
        "SELECT H.COD_PROD, P.COD_PROD_STRING, H.COD_LSTPRC, H.VR_VENDA_ATUAL, H.VR_VENDA_NOVO, "
        "H.VR_VENDA_ANTERIOR, P.CLASSE, P.DESCRICAO, P.FABRICANTE, P.COD_SET, P.LOCALIZA, "
        "L.DESCRICAO, H.ATUALIZADO, F.DESCRICAO, C.DESCRICAO, S.DESCRICAO, LC.DESCRICAO, "
        "H.DATA_HORA, H.ID FROM VD_LISTAPRECO_ITEM_HIST_ALTPRC H "
        "JOIN CE_PRODUTOS P ON P.COD_EMP = H.COD_EMP AND P.COD_PROD = H.COD_PROD "
        "LEFT JOIN VD_LISTAPRECO L ON L.COD_EMP = H.COD_EMP AND L.COD_LSTPRC = H.COD_LSTPRC "
        "LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = P.FABRICANTE "
        "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
        "LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET "
        "LEFT JOIN CE_LOCAL LC ON LC.COD_EMP = P.COD_EMP AND LC.COD_LOCAL = P.LOCALIZA "
        "WHERE H.COD_EMP = ? AND H.DATA_HORA >= ? AND H.DATA_HORA < ?");
    logistics::FiltraProdutosHistorico(
        sql, params, {args.PFABRIC, args.PCLASSE, args.PSET_ESTOQ, args.PSET_BLNC});
    const db::ListParameter listas = logistics::ListaHistoricoPrecos(
        QStringLiteral("PLSTPRC"), args.PLSTPRC, db::ListKind::Texts);
    if (!listas.isEmpty()) {
        sql += QStringLiteral(" AND H.COD_LSTPRC IN ") + listas.sql;
        params += listas.values;
    }
    sql += QStringLiteral(" ORDER BY H.DATA_HORA, H.ID");

    struct Line {
        QVariantList row;
        QDateTime when;
        int id = 0;
    };
    QList<Line> lines;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const int product = q.value(0).toInt();
        const QString shown = text(q.value(1));
        const QString list = text(q.value(2));
        const QVariant now = text(q.value(12)) == QLatin1String("S") && !q.value(3).isNull()
                                 ? q.value(3)
                                 : q.value(4);
        const QVariant before = q.value(5);
        QString codGrupo, grupo;
        switch (order) {
        case 1:
            codGrupo = shown.isEmpty() ? QString::number(product) : shown;
            grupo = text(q.value(7));
            break;
        case 2:
            codGrupo = list;
            grupo = text(q.value(11));
            break;
        default: {
            // Maker, class, stock sector, scale sector: their code columns in the select.
            static const int kCodeColumns[] = {8, 6, 9, 10};
            const int codeColumn = kCodeColumns[order - 3];
            codGrupo = q.value(codeColumn).isNull() ? QString()
                                                    : QString::number(q.value(codeColumn).toInt());
            grupo = text(q.value(order + 10));
            break;
        }
        }
        QVariantList row{company,
                         product,
                         shown.isEmpty() ? QString::number(product) : shown,
                         list,
                         decimal(now, 2),
                         decimal(before, 2),
                         q.value(6),
                         text(q.value(7)),
                         q.value(8),
                         q.value(9),
                         q.value(10),
                         text(q.value(11)),
                         flagMessage(before, now)};
        row += QVariantList(8);
        row << codGrupo << grupo << 0;
        lines.append({row, q.value(17).toDateTime(), q.value(18).toInt()});
    }
    q.finish();

    if (labels) {
        // The latest change of each product and list: the lines are in date order.
        QList<Line> latest;
        for (const Line &l : std::as_const(lines)) {
            const auto same = [&l](const Line &o) {
                return o.row[1] == l.row[1] && o.row[3] == l.row[3];
            };
            latest.erase(std::remove_if(latest.begin(), latest.end(), same), latest.end());
            latest.append(l);
        }
        lines = latest;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        const auto key = [](const Line &l) {
            return std::make_tuple(l.row[22].toString(), l.row[21].toString(),
                                   l.row[7].toString(), l.row[1].toInt(), l.row[3].toString(),
                                   l.when, l.id);
        };
        return key(a) < key(b);
    });
    db::RowSet rows;
    rows.columns = kHistColumns;
    for (const Line &l : std::as_const(lines))
        rows.rows.append(l.row);
    return rows;
}

namespace {

// The part before the item's first "-"; an item without one ("TODAS") has no code.
QString codeOf(const QString &item)
{
    const qsizetype dash = item.indexOf(u'-');
    return dash < 0 ? QString() : item.left(dash).trimmed();
}

} // namespace

QString MontaListaFiltro(const QString &texto, bool textos)
{
    QStringList parts;
    for (const QString &item : texto.split(u',', Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        const QString code = codeOf(item);
        parts.append(textos ? code : QString::number(code.toInt()));
    }
    if (textos)
        return QStringLiteral("('") + parts.join(QStringLiteral("','")) + QStringLiteral("')");
    return QStringLiteral("(") + parts.join(u',') + QStringLiteral(")");
}

int ContaSelecionados(const QString &texto)
{
    int n = 0;
    for (const QString &item : texto.split(u',', Qt::SkipEmptyParts))
        n += item.trimmed().isEmpty() ? 0 : 1;
    return n;
}

ChecagemHistAltPrc ValidaFiltros(const FiltrosHistAltPrc &f)
{
    struct Combo {
        ComboHistAltPrc combo;
        const QString *texto;
        QString etiqueta;
        QString relatorio;
        bool textos;
    };
    const QString diminua =
        QStringLiteral("\rDiminua a quantidade selecionada ou utilize a opção ");
    const Combo combos[] = {
        {ComboHistAltPrc::Fabricante, &f.fabricantes,
         QStringLiteral("Selecione apenas um Fabricante para impressão de etiquetas!"),
         QStringLiteral("Muitos Fabricantes selecionados!") + diminua + QStringLiteral("'TODOS'"),
         false},
        {ComboHistAltPrc::Classe, &f.classes,
         QStringLiteral("Selecione apenas uma Classe para impressão de etiquetas!"),
         QStringLiteral("Muitas Classes selecionadas!") + diminua + QStringLiteral("'TODAS'"),
         false},
        {ComboHistAltPrc::SetorEstoque, &f.setoresEstoque,
         QStringLiteral("Selecione apenas um Setor de Estoque para impressão de etiquetas!"),
         QStringLiteral("Muitos Setores de Estoque selecionados!") + diminua +
             QStringLiteral("'TODOS'"),
         false},
        {ComboHistAltPrc::SetorBalanca, &f.setoresBalanca,
         QStringLiteral("Selecione apenas um Setor de Balança para impressão de etiquetas!"),
         QStringLiteral("Muitos Setores de Balança selecionados!") + diminua +
             QStringLiteral("'TODOS'"),
         false},
        {ComboHistAltPrc::ListaPrecos, &f.listas,
         QStringLiteral("Selecione apenas uma Lista de Preços para impressão de etiquetas!"),
         QStringLiteral("Muitas Listas de Preços selecionadas!") + diminua +
             QStringLiteral("'TODAS'"),
         true},
    };
    for (const Combo &c : combos) {
        if (f.etiquetas && ContaSelecionados(*c.texto) > 1)
            return {c.etiqueta, c.combo};
        if (!f.etiquetas && MontaListaFiltro(*c.texto, c.textos).size() > 200)
            return {c.relatorio, c.combo};
    }
    return {};
}

bool PedeConfirmacaoTodasListas(const FiltrosHistAltPrc &f)
{
    return f.etiquetas && f.listas.trimmed() == QLatin1String("TODAS");
}

QString PerguntaTodasListas()
{
    return QStringLiteral("Ao escolher filtro 'TODAS' para lista de preços, as etiquetas \rserão "
                          "impressas com o Valor de Venda padrão do cadastro\rde produtos. "
                          "Confirma?");
}

PRC_ERP_CONS_HISTALTPRC_Args ParametrosHistAltPrc(int empresa, const FiltrosHistAltPrc &f)
{
    const auto numeric = [](const QString &texto) {
        const QString list = MontaListaFiltro(texto, false);
        return list == QLatin1String("(0)") ? QString() : list;
    };
    const QString lists = MontaListaFiltro(f.listas, true);
    return {.PCOD_EMP = empresa,
            .PDT_INI = f.inicio,
            .PDT_FIM = f.fim,
            .PFABRIC = numeric(f.fabricantes),
            .PCLASSE = numeric(f.classes),
            .PSET_ESTOQ = numeric(f.setoresEstoque),
            .PSET_BLNC = numeric(f.setoresBalanca),
            .PLSTPRC = lists == QLatin1String("('')") ? QString() : lists,
            .PORDEM = QString::number(f.agrupamento + 1),
            .PETIQ = f.etiquetas ? QStringLiteral("S") : QStringLiteral("N")};
}

db::RowSet ConsultaHistAltPrc(db::Database &db, int empresa, const FiltrosHistAltPrc &f)
{
    return PRC_ERP_CONS_HISTALTPRC(db, ParametrosHistAltPrc(empresa, f));
}

} // namespace tarvo::pricing
