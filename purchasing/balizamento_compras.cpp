#include "purchasing/balizamento_compras.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "purchasing/stock_report_params.h"
#include "stock/grouped_report_drawing.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;
using stock::AgrupamentoEstoque;

namespace {

using report::Align;
namespace d = stock::desenho;

// Where a grouping reads its group: the product's column, the register and its code and the
// name the rows carry.
struct Grupo {
    QString produto, tabela, codigo, nome;
};

Grupo grupo(AgrupamentoEstoque ordem)
{
    switch (ordem) {
    case AgrupamentoEstoque::Setor:
        return {u"COD_SET"_s, u"CE_SETORESTOQUE"_s, u"COD_SET"_s, u"SETOR"_s};
    case AgrupamentoEstoque::Fabricante:
        return {u"FABRICANTE"_s, u"CE_FABRICANTE"_s, u"COD_FABRIC"_s, u"FABRICANTE"_s};
    case AgrupamentoEstoque::Classe:
        break;
    }
    return {u"CLASSE"_s, u"CE_CLASSES"_s, u"COD_CLASSES"_s, u"CLASSE"_s};
}

QString letra(const QString &value, const QString &name, const QString &allowed)
{
    const QString v = value.trimmed().toUpper();
    if (v.size() != 1 || !allowed.contains(v))
        throw Error(u"Valor inválido para @%1: \"%2\"."_s.arg(name, v.left(20)));
    return v;
}

// The product's display code: COD_PROD_STRING when filled, else the internal code.
const QString kCodigoExibe = u"COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS VARCHAR(30)))"_s;

// The parameters the three routines share, the group list apart.
struct Balizamento {
    int company = 0, branch = 0;
    QString grupos, sit, tipoBal, custoFil;
};

db::RowSet balizamento(db::Database &db, AgrupamentoEstoque ordem, const Balizamento &b)
{
    const Grupo g = grupo(ordem);
    const int company = b.company;
    const int branch = b.branch;
    if (company <= 0)
        throw Error(u"Empresa não informada."_s);
    if (branch <= 0)
        throw Error(u"Filial não informada."_s);
    // "0" (or a list holding 0) is every group; otherwise bound codes.
    const db::ListParameter lista =
        db::parseListParameter(b.grupos, db::ListKind::Integers);
    const QString sit = letra(b.sit, u"PSIT"_s, u"SNA"_s);
    const QString tipo = letra(b.tipoBal, u"PTIPOBAL"_s, u"ABT"_s);
    const bool custoFilial = FlagParametroRelatorio(u"PCUSTO_FIL"_s, b.custoFil);

    // The band is the branch's (CE_PRODUTOS_FILIAL) where it has one, else the product's; a
    // missing stock row reads 0.
    const QString minimo = u"COALESCE(PF.EST_MIN, P.EST_MIN, 0)"_s;
    const QString maximo = u"COALESCE(PF.EST_MAX, P.EST_MAX, 0)"_s;
    const QString estoque = u"COALESCE(E.ESTOQUE, 0)"_s;
    QString sql = u"SELECT %1, P.DESCRICAO, P.UNID, %2, %3, %4, P.VR_COMPRA, PF.VR_COMPRA,"
                  " P.INC_ICM, G.DESCRICAO FROM CE_PRODUTOS P"
                  " LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP AND E.COD_FIL = ? AND"
                  " E.COD_PROD = P.COD_PROD"
                  " LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP AND PF.COD_FIL = ? AND"
                  " PF.COD_PROD = P.COD_PROD"
                  " LEFT JOIN %5 G ON G.COD_EMP = P.COD_EMP AND G.%6 = P.%7"
                  " WHERE P.COD_EMP = ?"_s.arg(kCodigoExibe, minimo, maximo,
                                                estoque, g.tabela, g.codigo, g.produto);
    QVariantList params{branch, branch, company};
    // 'S' active (INC_ICM 'S'), 'N' inactive, 'A' both.
    if (sit != u"A"_s) {
        sql += u" AND P.INC_ICM = ?"_s;
        params << sit;
    }
    if (!lista.isEmpty() && !lista.holdsAll()) {
        sql += u" AND P.%1 IN %2"_s.arg(g.produto, lista.sql);
        params += lista.values;
    }
    // Above: a maximum is set and the stock passes it. Below: the stock is under the minimum
    // (a negative stock is below even without a minimum).
    const QString acima = u"(%1 > 0 AND %2 > %1)"_s.arg(maximo, estoque);
    const QString abaixo = u"(%2 < %1)"_s.arg(minimo, estoque);
    if (tipo == u"A"_s)
        sql += u" AND "_s + acima;
    else if (tipo == u"B"_s)
        sql += u" AND "_s + abaixo;
    else
        sql += u" AND (%1 OR %2)"_s.arg(acima, abaixo);
    sql += u" ORDER BY COALESCE(G.DESCRICAO, '')%1, P.DESCRICAO%1, P.COD_PROD"_s.arg(
        db::textCollationClause(db.engine()));

    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s,     u"EST_MIN"_s,
                    u"EST_MAX"_s,  u"ESTOQUE"_s,   u"VR_COMPRA"_s, u"SITUACAO"_s,
                    u"BALIZAMENTO"_s, g.nome};
    while (q.next()) {
        const double min = ArredondaValor(q.value(3).toDouble(), 3);
        const double max = ArredondaValor(q.value(4).toDouble(), 3);
        const double est = ArredondaValor(q.value(5).toDouble(), 3);
        // With HAB_CUSTOPORFILIAL the branch's own cost where it has one.
        const QVariant custoDaFilial = q.value(7);
        const double custo = ArredondaValor(custoFilial && !custoDaFilial.isNull()
                                                ? custoDaFilial.toDouble()
                                                : q.value(6).toDouble(),
                                            4);
        const bool ativo = q.value(8).toString().trimmed() == u"S"_s;
        const bool estaAcima = max > 0 && est > max;
        rows.rows.append({q.value(0).toString(), q.value(1).toString(),
                          q.value(2).toString().trimmed(), min, max, est, custo,
                          ativo ? u"Ativo"_s : u"Inativo"_s,
                          estaAcima ? u"Acima do Máximo"_s : u"Abaixo do Mínimo"_s,
                          q.value(9).toString()});
    }
    return rows;
}

} // namespace

db::RowSet SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE(
    db::Database &db, const SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE_Args &args)
{
    return balizamento(db, AgrupamentoEstoque::Classe,
                       {args.PCOD_EMP, args.PCOD_FIL, args.PCLASSE, args.PSIT, args.PTIPOBAL,
                        args.PCUSTO_FIL});
}

db::RowSet SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_SETOR(
    db::Database &db, const SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_SETOR_Args &args)
{
    return balizamento(db, AgrupamentoEstoque::Setor,
                       {args.PCOD_EMP, args.PCOD_FIL, args.PSETOR, args.PSIT, args.PTIPOBAL,
                        args.PCUSTO_FIL});
}

db::RowSet SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_FABRICANTE(
    db::Database &db, const SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_FABRICANTE_Args &args)
{
    return balizamento(db, AgrupamentoEstoque::Fabricante,
                       {args.PCOD_EMP, args.PCOD_FIL, args.PFABRICANTE, args.PSIT, args.PTIPOBAL,
                        args.PCUSTO_FIL});
}

db::RowSet ConsultaBalizamento(db::Database &db, const FiltroBalizamento &filtro)
{
    const QString custoFil = filtro.custoFilial ? u"S"_s : u"N"_s;
    switch (filtro.ordem) {
    case AgrupamentoEstoque::Setor:
        return SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_SETOR(
            db, {.PCOD_EMP = filtro.empresa,
                 .PCOD_FIL = filtro.filial,
                 .PSETOR = filtro.grupos,
                 .PSIT = filtro.sit,
                 .PTIPOBAL = filtro.tipoBal,
                 .PCUSTO_FIL = custoFil});
    case AgrupamentoEstoque::Fabricante:
        return SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_FABRICANTE(
            db, {.PCOD_EMP = filtro.empresa,
                 .PCOD_FIL = filtro.filial,
                 .PFABRICANTE = filtro.grupos,
                 .PSIT = filtro.sit,
                 .PTIPOBAL = filtro.tipoBal,
                 .PCUSTO_FIL = custoFil});
    case AgrupamentoEstoque::Classe:
        break;
    }
    return SP_ERP_CONS_BALIZAMENTO_DE_COMPRAS_POR_CLASSE(db, {.PCOD_EMP = filtro.empresa,
                                                              .PCOD_FIL = filtro.filial,
                                                              .PCLASSE = filtro.grupos,
                                                              .PSIT = filtro.sit,
                                                              .PTIPOBAL = filtro.tipoBal,
                                                              .PCUSTO_FIL = custoFil});
}

report::Document ImprimeBalizamento(const db::RowSet &rows, const CabecalhoBalizamento &cabecalho)
{
    const QString nome = grupo(cabecalho.ordem).nome;
    const double w = 197; // A4 portrait with 6.35 mm margins
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    const QString kValor = u"#,0.00;-#,0.00"_s;
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    report::Band &header = r.pageHeader().height(27);
    d::cabecalhoComum(header, w, u"Balizamento de Compras"_s, cabecalho.emissao);
    header.text(0, 11, u"Situação : "_s + cabecalho.situacao, d::fonte())
        .text(60, 11, u"Filial   : "_s + cabecalho.filial, d::fonte())
        .text(150, 11, u"Balizamento : "_s + cabecalho.balizamento, d::fonte())
        .line(0, 16, w, 16)
        .text(0, 17.5, u"Código"_s, d::fonte(true))
        .text(22, 17.5, u"Descrição"_s, d::fonte(true))
        .text(100, 17.5, u"Est.Min."_s, d::fonte(true), Align::Right, 18)
        .text(120, 17.5, u"Est.Max."_s, d::fonte(true), Align::Right, 18)
        .text(140, 17.5, u"Qtd.Est."_s, d::fonte(true), Align::Right, 18)
        .text(161, 17.5, u"Unid"_s, d::fonte(true))
        .text(172, 17.5, u"Vr.Compra"_s, d::fonte(true), Align::Right, 25)
        .line(0, 22, w, 22);
    r.setGroup(nome).keepTogether = true;
    r.groupHeader()
        .height(7)
        .line(0, 0.5, w, 0.5)
        .field(0, 1.5, 150, nome, QString(), Align::Left, d::fonte(true))
        .line(0, 6, w, 6);
    r.detail()
        .height(4)
        .field(0, 0.3, 21, u"COD_PROD"_s, QString(), Align::Left, d::fonte())
        .field(22, 0.3, 77, u"DESCRICAO"_s, QString(), Align::Left, d::fonte())
        .field(100, 0.3, 18, u"EST_MIN"_s, kQtd, Align::Right, d::fonte())
        .field(120, 0.3, 18, u"EST_MAX"_s, kQtd, Align::Right, d::fonte())
        .field(140, 0.3, 18, u"ESTOQUE"_s, kQtd, Align::Right, d::fonte())
        .field(161, 0.3, 10, u"UNID"_s, QString(), Align::Left, d::fonte())
        .field(172, 0.3, 25, u"VR_COMPRA"_s, kValor, Align::Right, d::fonte());
    r.groupFooter()
        .height(6)
        .line(0, 0.5, w, 0.5)
        .text(0, 1, u"Total Registros :"_s, d::fonte(true))
        .sum(27, 1, 15, u"REGISTROS"_s, u"0"_s, d::fonte(true));
    r.summary()
        .height(8)
        .line(0, 1, w, 1)
        .text(0, 2.5, u"Total Registros :"_s, d::fonte(true))
        .sum(27, 2.5, 15, u"REGISTROS"_s, u"0"_s, d::fonte(true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = d::rowOf(rows, i);
        row.insert(u"DESCRICAO"_s, row.value(u"DESCRICAO"_s).toString().left(50));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
