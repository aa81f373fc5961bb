// Text order layouts 01, 02 (plain and paged) and 10, 79 columns, and the boxing-column layouts
// 03, 05, 06 and 08, 131 to 136 condensed columns: continuous forms on a dot-matrix printer,
// Windows-1252, CR LF.

#include "sales/impressao_pedido.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "framework/report/text_print.h"
#include "sales/consultas_impressao_pedido.h"
#include "sales/order_entry_services.h"
#include "sales/sales_parameters.h"

#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The one installation whose layout 02 prints no stock sector.
bool instalacaoSemSetor(db::Database &db, int company)
{
    QString id;
    app::RetornaIdAutenticacaoCliente(db, company, id);
    return id.trimmed() == u"73258317"_s;
}

QString esquerda(const QString &text, int width) // pad-left: the text, then spaces; cut to N
{
    return CompletaEspacos(text, width, u"D"_s);
}

QString direita(const QString &text, int width) // pad-right: spaces, then the text; cut to N
{
    return CompletaEspacos(text, width, u"E"_s);
}

// A figure right-aligned in `width`; one that does not fit prints as stars, never cut.
QString figura(const QString &text, int width)
{
    return text.size() > width ? QString(width, u'*') : text.rightJustified(width);
}

QString dinheiro(double v) { return FormatoNumero(v, 12, 2); }

// A name in its field, cut one short of the width so that the next field stays apart.
QString nomeNoCampo(const QString &text, int width) { return esquerda(text.left(width - 1), width); }

const QString kHifens = QString(79, u'-');

struct ItemTexto {
    QString setor;
    QString codProd;
    QString descricao;
    QString unidade;
    double qtd = 0;
    double unit = 0;
    double total = 0;
    QString fatorQtd;
    QString fatorUnd;
    // The boxing columns: as the entry stored them on the item, and the product's patterns.
    QVariant peqItem;
    QString peuItem;
    QVariant fcqItem;
    QString fcuItem;
    double peQtdProduto = 0;
    QString peUnidProduto;
    double fatorProduto = 0;
    QString fatorUnProduto;
    double tolerancia = 0;
    double pesoBruto = 0;
    QString tipoOper;
    QString obs;
};

enum class OrdemItens { Setor01, Parametro02, Item10 };
// Which items a layout lists: those not cancelled, or (layout 05 on an order with kit products)
// the cancelled kit lines alone.
enum class SelecaoItens { NaoCancelados, KitsCancelados };

struct DadosPedidoTexto {
    QList<ItemTexto> itens;
    double vrPed = 0;
    double vrDesc = 0;
    double vrCus = 0;
    bool clienteLido = false;
    QString endereco, numero, bairro, complemento, uf, telefones, razaoSocial, codSetor, flag;
    QString cidade; // the customer's city name
    bool entregaLida = false;
    QString entEndereco, entNumero, entBairro, entCidade, entUf;
    QString fantasia;
    QString obsEmpresa;
    bool cobrancaLida = false;
    QString txtCobCli, txtCobEmp, cliVst;
    double vrTotalComSt = 0;
    QString nomeFantasia, tipoVenda, pessoaFJ, cnpj, ie, dadosEntrega, cep;
    QString entCep;
    QString nomeVendedor;
};

QString ordemItens(OrdemItens ordem, const QString &tipoOrdem, const QString &collate)
{
    switch (ordem) {
    case OrdemItens::Setor01:
        return u" ORDER BY ST.SETOR_ABREV%1, PROD.DESCRICAO%1"_s.arg(collate);
    case OrdemItens::Item10:
        return u" ORDER BY IT.ITEM, PROD.DESCRICAO%1"_s.arg(collate);
    case OrdemItens::Parametro02:
        break;
    }
    if (tipoOrdem == u"0"_s)
        return u" ORDER BY PROD.COD_SET, PROD.DESCRICAO%1"_s.arg(collate);
    if (tipoOrdem == u"1"_s)
        return u" ORDER BY PROD.CLASSE, PROD.DESCRICAO%1"_s.arg(collate);
    if (tipoOrdem == u"2"_s)
        return u" ORDER BY IT.ITEM"_s;
    if (tipoOrdem == u"3"_s)
        return u" ORDER BY PROD.DESCRICAO%1"_s.arg(collate);
    return QString();
}

DadosPedidoTexto leDados(const ContextoImpressaoPedido &ctx, OrdemItens ordem, bool entregaSempre,
                         SelecaoItens selecao = SelecaoItens::NaoCancelados)
{
    const ParametrosVenda &pv = ctx.parametros;
    db::Database &db = *ctx.db;
    const CabecalhoImpressaoPedido &p = ctx.pedido;
    DadosPedidoTexto d;
    // Layout 01 takes the item's own sector, else the product's; layout 02 the product's.
    const QString setor = ordem == OrdemItens::Setor01
                              ? u"CASE WHEN COALESCE(IT.COD_SET, 0) = 0 THEN PROD.COD_SET"
                                " ELSE IT.COD_SET END"_s
                              : u"PROD.COD_SET"_s;
    QSqlQuery q = db.exec(
        u"SELECT ST.SETOR_ABREV, IT.COD_PROD, PROD.DESCRICAO,"
        " COALESCE(NULLIF(TRIM(IT.UNID), ''), PROD.UNID), IT.QTD, IT.VR_UNIT, IT.VR_TOTAL,"
        " PED.VR_PEDIDO, PED.VR_DESC, PED.VR_CUSTO, IT.FATOR_QTD, IT.FATOR_UND, IT.PE_QTD,"
        " IT.PE_UND, PROD.PE_QTD, PROD.PE_UNID, PROD.FATOR, PROD.FATORUN,"
        " PROD.PERC_TOLERANCIA_FC, PROD.PESO_BRUTO, IT.TIPO_OPER, IT.OBS,"
        " PED.VR_TOTAL_COM_ST FROM PV_PED_ITEM IT"
        " INNER JOIN PV_PEDIDO PED ON PED.COD_EMP = IT.COD_EMP AND PED.COD_PED = IT.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND PROD.COD_PROD = "_s +
            db.dialect().integerCode(u"IT.COD_PROD"_s) +
            u""
            " LEFT JOIN CE_SETORESTOQUE ST ON ST.COD_EMP = IT.COD_EMP AND ST.COD_SET = "_s +
            setor + u" WHERE IT.COD_EMP = ? AND IT.COD_PED = ?"_s +
            (selecao == SelecaoItens::NaoCancelados
                 ? u" AND COALESCE(IT.CANCELADO, 'N') <> 'S'"_s
                 : u" AND IT.CANCELADO = 'S' AND EXISTS (SELECT 1 FROM CE_ARVOREPRODUTOS ARV"
                   " WHERE ARV.COD_EMP = IT.COD_EMP AND ARV.COD_PROD = "_s +
                       db.dialect().integerCode(u"IT.COD_PROD"_s) + u")"_s) +
            ordemItens(ordem,
                       pv.TIPO_ORD_IMPITPEDVEN ? QString::number(*pv.TIPO_ORD_IMPITPEDVEN)
                                               : QString(),
                       db::textCollationClause(db.engine())),
        {ctx.company, p.COD_PED});
    while (q.next()) {
        ItemTexto i;
        i.setor = q.value(0).toString();
        i.codProd = q.value(1).toString();
        i.descricao = q.value(2).toString();
        i.unidade = q.value(3).toString();
        i.qtd = q.value(4).toDouble();
        i.unit = q.value(5).toDouble();
        i.total = q.value(6).toDouble();
        d.vrPed = q.value(7).toDouble();
        d.vrDesc = q.value(8).toDouble();
        d.vrCus = q.value(9).toDouble();
        i.fatorQtd = q.value(10).isNull() ? QString() : floatToText(q.value(10).toDouble());
        i.fatorUnd = q.value(11).toString();
        i.fcqItem = q.value(10);
        i.fcuItem = i.fatorUnd;
        i.peqItem = q.value(12);
        i.peuItem = q.value(13).toString();
        i.peQtdProduto = q.value(14).toDouble();
        i.peUnidProduto = q.value(15).toString();
        i.fatorProduto = q.value(16).toDouble();
        i.fatorUnProduto = q.value(17).toString();
        i.tolerancia = q.value(18).toDouble();
        i.pesoBruto = q.value(19).toDouble();
        i.tipoOper = q.value(20).toString().trimmed();
        i.obs = q.value(21).toString();
        d.vrTotalComSt = q.value(22).toDouble();
        d.itens << i;
    }
    if (d.itens.isEmpty()) {
        QSqlQuery v = db.exec(u"SELECT VR_PEDIDO, VR_DESC, VR_CUSTO, VR_TOTAL_COM_ST FROM PV_PEDIDO"
                              " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                              {ctx.company, p.COD_PED});
        if (v.next()) {
            d.vrPed = v.value(0).toDouble();
            d.vrDesc = v.value(1).toDouble();
            d.vrCus = v.value(2).toDouble();
            d.vrTotalComSt = v.value(3).toDouble();
        }
    }
    // A buyer without a registration reads no customer: never the one read before.
    if (p.COD_CLI > 0) {
        QSqlQuery c = db.exec(u"SELECT C.ENDERECO, C.NUMERO, C.BAIRRO, C.COMPLEMENTO, C.UF,"
                              " C.TELEFONES, C.RAZAO_SOCIAL, C.COD_SETOR, C.FLAG, CID.DESCRICAO,"
                              " C.NOME_FANTASIA, C.TIPO_VENDA, C.PESSOA_FJ, C.CNPJ, C.IE,"
                              " C.DADOS_ENTREGA, C.CEP FROM TCLIENTES C LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP"
                              " AND CID.COD_CID = C.CIDADE WHERE C.COD_EMP = ? AND C.COD_CLI = ?"_s,
                              {ctx.company, p.COD_CLI});
        if (c.next()) {
            d.clienteLido = true;
            d.endereco = c.value(0).toString();
            d.numero = c.value(1).toString();
            d.bairro = c.value(2).toString();
            d.complemento = c.value(3).toString();
            d.uf = c.value(4).toString();
            d.telefones = c.value(5).toString();
            d.razaoSocial = c.value(6).toString();
            d.codSetor = c.value(7).toString();
            d.flag = c.value(8).toString().trimmed();
            d.cidade = c.value(9).toString();
            d.nomeFantasia = c.value(10).toString();
            d.tipoVenda = c.value(11).toString().trimmed();
            d.pessoaFJ = c.value(12).toString().trimmed();
            d.cnpj = c.value(13).toString();
            d.ie = c.value(14).toString();
            d.dadosEntrega = c.value(15).toString();
            d.cep = c.value(16).toString();
        }
    }
    if (p.COD_CLI > 0 || entregaSempre) {
        QSqlQuery e = db.exec(u"SELECT PED_E.ENDERECO, PED_E.NUMERO, PED_E.BAIRRO, CID.DESCRICAO,"
                              " PED_E.UF, PED_E.CEP FROM PV_PEDIDO_ENDERECO PED_E INNER JOIN TCIDADES CID"
                              " ON PED_E.COD_EMP = CID.COD_EMP AND PED_E.CIDADE = CID.COD_CID"
                              " WHERE PED_E.COD_EMP = ? AND PED_E.COD_PED = ?"_s,
                              {ctx.company, p.COD_PED});
        if (e.next()) {
            d.entregaLida = true;
            d.entEndereco = e.value(0).toString();
            d.entNumero = e.value(1).toString();
            d.entBairro = e.value(2).toString();
            d.entCidade = e.value(3).toString();
            d.entUf = e.value(4).toString();
            d.entCep = e.value(5).toString();
        }
    }
    d.nomeVendedor =
        app::NomeVendedor(db, ctx.company, p.COD_VEND).value_or(QString()).trimmed();
    QSqlQuery emp =
        db.exec(u"SELECT FANTASIA, OBS FROM TEMPRESA WHERE COD_EMP = ?"_s, {ctx.company});
    if (emp.next()) {
        d.fantasia = emp.value(0).toString();
        d.obsEmpresa = emp.value(1).toString();
    }
    return d;
}

void leCobranca(const ContextoImpressaoPedido &ctx, DadosPedidoTexto &d)
{
    if (d.cobrancaLida)
        return;
    d.cobrancaLida = true;
    QSqlQuery q = ctx.db->exec(u"SELECT TxtCobCli, TxtCobEmp, CliVst FROM"
                               " vw_ERP_TextoCobrancaPedidoKELM WHERE COD_EMP = ? AND Cod_Ped = ?"_s,
                               {ctx.company, ctx.pedido.COD_PED});
    if (q.next()) {
        d.txtCobCli = q.value(0).toString();
        d.txtCobEmp = q.value(1).toString();
        d.cliVst = q.value(2).toString();
    }
    if (d.flag == u"N"_s) {
        d.txtCobCli.clear();
        d.txtCobEmp.clear();
    }
}

double margem(const DadosPedidoTexto &d)
{
    return d.vrCus > 0 ? (d.vrPed / d.vrCus - 1) * 100 : 0;
}

// The quantity as its own text, with the decimal comma: "2,75", "3".
QString textoQuantidade(double qtd) { return floatToText(qtd); }

QString quantidade01(const ItemTexto &i, const QString &mascara)
{
    if (i.unidade.trimmed() == u"KG"_s || mascara == u"S"_s)
        return FormatoFixo(i.qtd, 7, 3);
    return direita(textoQuantidade(i.qtd), 7);
}

void cabecalho01(report::TextPrint &p, const ContextoImpressaoPedido &ctx,
                 const DadosPedidoTexto &d)
{
    p.line(nomeNoCampo(d.fantasia.trimmed(), 18) +
           FormatoTexto(u"Emissao: "_s + ctx.pedido.DATA, -20) +
           FormatoTexto(u"Vencto: "_s + ctx.pedido.DT_VECTO, -20) +
           FormatoTexto(u"Pedido: "_s + QString::number(ctx.pedido.COD_PED), -15));
}

enum class FormaCliente { Layout01, Layout02, Layout10 };

void blocoCliente(report::TextPrint &p, const ContextoImpressaoPedido &ctx,
                  const DadosPedidoTexto &d, FormaCliente forma, bool complemento)
{
    const CabecalhoImpressaoPedido &h = ctx.pedido;
    const QString codigo = QString::number(h.COD_CLI);
    if (h.COD_CLI < 1) {
        if (forma == FormaCliente::Layout10)
            p.line(esquerda(u"CLIENTE  : "_s + codigo + u" - "_s + h.NOME_CONS, 80));
        else
            p.line(u"CLIENTE  : "_s + codigo + u" - "_s + h.NOME_CONS);
        p.line(u"ENDERECO : "_s + h.END_CONS);
        p.line(FormatoTexto(u"FONES    : "_s + h.FONE_CONS, -40) + u"Cidade/UF : "_s);
        return;
    }
    if (forma == FormaCliente::Layout10)
        p.line(esquerda(u"CLIENTE  : "_s + codigo + u" - "_s + d.razaoSocial, 80));
    else
        p.line(esquerda(u"CLIENTE  : "_s + codigo + u" - "_s + h.NOME_CLI, 54) +
               esquerda(u"FUNC. SEP.: "_s + h.FUNC_SEP, 25));
    const bool entrega = d.entregaLida && !d.entEndereco.trimmed().isEmpty();
    if (entrega) {
        p.line(u"ENDERECO : "_s + d.entEndereco.trimmed() + u", "_s + d.entNumero + u"-"_s +
               d.entBairro.trimmed());
    } else {
        QString linha = u"ENDERECO : "_s + d.endereco.trimmed() + u", "_s + d.numero + u"-"_s +
                        d.bairro.trimmed();
        if (forma == FormaCliente::Layout02) {
            if (complemento)
                linha += u"  "_s + d.complemento.trimmed();
            linha = esquerda(linha, 79);
        }
        p.line(linha);
    }
    p.line(FormatoTexto(u"FONES    : "_s + d.telefones, -40) + u"Cidade/UF : "_s +
           (entrega ? d.entCidade.trimmed() + u"/"_s + d.entUf
                    : d.cidade.trimmed() + u"/"_s + d.uf));
}

void observacao(report::TextPrint &p, const ContextoImpressaoPedido &ctx)
{
    p.line(u"OBS      : "_s + esquerda(ctx.pedido.OBS, 68));
    p.line(kHifens);
}

void linhaDevolucao(report::TextPrint &p, double devolucoes)
{
    if (devolucoes != 0)
        p.line(Espacos(58) + u"Devolucao"_s + dinheiro(-devolucoes));
}

void linhaValorLiquido(report::TextPrint &p, const DadosPedidoTexto &d, double devolucoes)
{
    p.line(u"--------------------------    "_s + esquerda(d.txtCobEmp, 23) + u" Valor liquido"_s +
           dinheiro(d.vrPed - devolucoes));
}

// The seller's code and name.
QString vendedor(const ContextoImpressaoPedido &ctx, const DadosPedidoTexto &d)
{
    const QString codigo = QString::number(ctx.pedido.COD_VEND);
    return d.nomeVendedor.isEmpty() ? codigo : codigo + u" "_s + d.nomeVendedor;
}

// The signature line's seller ("Vend.:3 JOAO VENDAS", `depois` kept whole) and the customer's
// visit day at the end of `largura` columns; the seller's name is cut so that a blank always
// separates the two.
QString vendedorEVisita(const QString &rotulo, const ContextoImpressaoPedido &ctx,
                        const DadosPedidoTexto &d, const QString &depois, int largura)
{
    const QString visita = d.cliVst.trimmed().left(20);
    const QString codigo = rotulo + QString::number(ctx.pedido.COD_VEND);
    const qsizetype livre = largura - visita.size() - 1 - codigo.size() - depois.size();
    const QString nome = d.nomeVendedor.left(std::max<qsizetype>(0, livre - 1)).trimmed();
    const QString texto = codigo + (nome.isEmpty() ? QString() : u" "_s + nome) + depois;
    return esquerda(texto, static_cast<int>(largura - visita.size())) + visita;
}

// Copy 1 from its discount line on (the customer signs it).
void totaisVia1(report::TextPrint &p, const ContextoImpressaoPedido &ctx, DadosPedidoTexto &d,
                double devolucoes, bool margemNaAssinatura)
{
    if (d.vrDesc > 0) {
        p.line(Espacos(59) + u"Desconto"_s + dinheiro(d.vrDesc));
        linhaDevolucao(p, devolucoes);
    } else if (devolucoes != 0) {
        linhaDevolucao(p, devolucoes);
    } else {
        p.line(u" "_s);
    }
    leCobranca(ctx, d);
    linhaValorLiquido(p, d, devolucoes);
    p.line(u"   Assinatura do Cliente  "_s + vendedorEVisita(u"Vend.:"_s, ctx, d, QString(), 35) +
           (margemNaAssinatura ? u"  (99 "_s + FormatoNumero(margem(d), 6, 2) + u" 99)"_s
                               : u" "_s));
    p.line(u" "_s);
    p.line(u" "_s);
}

// Copy 2 from its discount line on (no fiscal value).
void totaisVia2(report::TextPrint &p, const ContextoImpressaoPedido &ctx, DadosPedidoTexto &d,
                double devolucoes)
{
    leCobranca(ctx, d);
    const QString liquido = Espacos(54) + u"Valor liquido"_s + dinheiro(d.vrPed - devolucoes);
    if (d.vrDesc > 0) {
        p.line(Espacos(59) + u"Desconto"_s + dinheiro(d.vrDesc));
        linhaDevolucao(p, devolucoes);
        p.line(liquido);
    } else if (devolucoes != 0) {
        linhaDevolucao(p, devolucoes);
        p.line(liquido);
    } else {
        p.line(liquido);
        p.line(d.txtCobCli);
        p.line(u" "_s);
    }
    p.line(ctx.pedido.OBS);
    p.line(Espacos(26) + direita(u"Vend.:"_s + vendedor(ctx, d), 30));
    p.line(d.obsEmpresa);
}

QString valorTotalTexto(const DadosPedidoTexto &d) { return dinheiro(d.vrPed + d.vrDesc); }

} // namespace

report::TextPrint LayoutPedido01(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes)
{
    const ParametrosVenda &pv = ctx.parametros;
    DadosPedidoTexto d = leDados(ctx, OrdemItens::Setor01, false);
    const QString mascara = pv.IMP_MSK_QTD;
    const bool margemAssinatura = pv.HABIMPLUCROPEDVEN == u"S"_s;
    report::TextPrint p;
    p.setFormFeed(false);
    for (int via = 1; via <= 2; ++via) {
        cabecalho01(p, ctx, d);
        p.line(kHifens);
        blocoCliente(p, ctx, d, FormaCliente::Layout01, false);
        observacao(p, ctx);
        p.line(esquerda(u"ST  DESCRICAO"_s, 57) + u"QTDADE VR.UNIT   TOTAL"_s);
        p.line(kHifens);
        for (const ItemTexto &i : d.itens)
            p.line(FormatoTexto(i.setor, 3) + u" "_s + FormatoTexto(i.codProd, 4) + u" "_s +
                   FormatoTexto(i.descricao.left(45), -47) + quantidade01(i, mascara) +
                   FormatoFixo(i.unit, 8, 2) + FormatoFixo(i.total, 8, 2));
        for (qsizetype n = d.itens.size(); n < 15; ++n)
            p.line();
        p.line(kHifens);
        const double dev = devolucoes();
        if (via == 1) {
            p.line(u"Recebi as mercadorias em : ___________________________  Valor total"_s +
                   valorTotalTexto(d));
            totaisVia1(p, ctx, d, dev, margemAssinatura);
        } else {
            p.line(esquerda(u" ### SEM VALOR FISCAL ###"_s, 56) + u"Valor total"_s +
                   valorTotalTexto(d));
            totaisVia2(p, ctx, d, dev);
        }
    }
    p.line(u"\f"_s);
    return p;
}

namespace {

struct IndiceCorrecao {
    QString descricao;
    double indice = 0;
};

// The payment terms with a correction index, lowest first (at most four), when the company
// prints them in layout 02.
QList<IndiceCorrecao> indicesCorrecao(const ContextoImpressaoPedido &ctx)
{
    const ParametrosVenda &pv = ctx.parametros;
    QList<IndiceCorrecao> out;
    if (pv.HAB_INDICE_CORRECAO_IMP_PED_VDA != u"S"_s)
        return out;
    QSqlQuery q = ctx.db->exec(u"SELECT DESCRICAO, INDICE_CORRECAO_IMP_PED_VENDA FROM TCPG"
                               " WHERE COD_EMP = ? AND INDICE_CORRECAO_IMP_PED_VENDA IS NOT NULL"
                               " ORDER BY INDICE_CORRECAO_IMP_PED_VENDA"_s,
                               {ctx.company});
    while (q.next() && out.size() < 4)
        out << IndiceCorrecao{q.value(0).toString().left(8), q.value(1).toDouble()};
    return out;
}

QString comIndice(double valor, const IndiceCorrecao &i)
{
    return ValorImpresso(valor * (1 + i.indice / 100));
}

struct Parametros02 {
    QString mascara;
    bool semSetor = false;
    bool hifensCabecalho = false;
    bool complemento = false;
    bool margem = false;
    bool avancoFinal = false;
    int linhasAntes = 0;
    int itensPagina = 0;
    int saltoQuebra = 0;
    int itensPedido = 0;
    QString mensagem;
};

Parametros02 parametros02(const ContextoImpressaoPedido &ctx)
{
    const ParametrosVenda &pv = ctx.parametros;
    db::Database &db = *ctx.db;
    Parametros02 r;
    r.mascara = pv.IMP_MSK_QTD;
    r.semSetor = instalacaoSemSetor(db, ctx.company);
    r.hifensCabecalho = pv.HAB_INDICE_CORRECAO_IMP_PED_VDA == u"N"_s;
    r.complemento = pv.IMP_COMP_CLI == u"S"_s;
    r.margem = pv.HABIMPLUCROPEDVEN == u"S"_s;
    r.avancoFinal = pv.SALPAGFIMIMPPEDUMAVIA == u"S"_s;
    r.linhasAntes = pv.SALLINIMPPEDUMAVIA;
    r.itensPagina = pv.QTD_ITEM_NPAGINA;
    r.saltoQuebra = pv.SALTAR_LIN_QUEBRA_NPAGINA;
    r.itensPedido = pv.QTD_ITEM_PED;
    r.mensagem = pv.MEN_COM;
    return r;
}

QString quantidade02(double qtd, const QString &mascara)
{
    if (mascara == u"P"_s)
        return QString::number(static_cast<qint64>(std::trunc(qtd)));
    if (mascara == u"S"_s)
        return FormatoFixo(qtd, 7, 3);
    return textoQuantidade(qtd);
}

void colunas02(report::TextPrint &p, const Parametros02 &r)
{
    p.line(esquerda(r.semSetor ? u"DESCRICAO"_s : u"ST  DESCRICAO"_s, 53) +
           u"UN   QTDADE  VR.UN   TOTAL"_s);
}

QString linhaItem02(const ItemTexto &i, const Parametros02 &r)
{
    QString l = r.semSetor ? QString() : esquerda(i.setor.trimmed(), 4);
    l += esquerda(i.codProd.trimmed(), 6) +
         esquerda(i.descricao.trimmed(), r.semSetor ? 46 : 42) + u" "_s +
         esquerda(i.unidade.trimmed(), 3) + direita(quantidade02(i.qtd, r.mascara).trimmed(), 8) +
         figura(FormatoFixo(i.unit, 8, 2).trimmed(), 7) + u" "_s +
         figura(FormatoFixo(i.total, 8, 2).trimmed(), 7);
    return l;
}

struct OpcoesTotais02 {
    bool indices = true;     // the payment terms' correction-index line
    bool paginado = false;   // its paged form
    QString totalKg;         // the figure after " 99) Total KG: "
    bool avancoFinal = false;
    QString antesRecebi;     // control codes before the first line
};

void totais02(report::TextPrint &p, const ContextoImpressaoPedido &ctx, DadosPedidoTexto &d,
              const Parametros02 &r, double dev, const OpcoesTotais02 &o)
{
    p.line(o.antesRecebi + u"Recebi as mercadorias em : ___________________________  Valor total"_s +
           valorTotalTexto(d));
    const QString mensagem = esquerda(r.mensagem, 40);
    if (d.vrDesc > 0) {
        p.line(mensagem + Espacos(19) + u"Desconto"_s + dinheiro(d.vrDesc));
        if (dev != 0)
            linhaDevolucao(p, dev);
        else
            p.line(u" "_s);
    } else {
        p.line(dev != 0 ? mensagem + Espacos(18) + u"Devolucao"_s + dinheiro(-dev) : mensagem);
        p.line(u" "_s);
    }
    const QList<IndiceCorrecao> indices = o.indices ? indicesCorrecao(ctx) : QList<IndiceCorrecao>();
    if (!indices.isEmpty()) {
        QStringList entradas;
        for (const IndiceCorrecao &i : indices)
            entradas << (o.paginado ? i.descricao + u": "_s + comIndice(d.vrPed + d.vrDesc, i)
                                    : esquerda(i.descricao, 10) + u":"_s +
                                          esquerda(comIndice(d.vrPed, i), 9));
        p.line(entradas.join(u' '));
        if (!o.paginado)
            p.line(u" "_s);
    }
    leCobranca(ctx, d);
    linhaValorLiquido(p, d, dev);
    p.line(u"Assinatura do Cliente  "_s +
           vendedorEVisita(u"Vend.:"_s, ctx, d, u"  Setor:"_s + d.codSetor, 32) +
           (r.margem ? u"\x0f (99 "_s + FormatoNumero(margem(d), 6, 2) + u" 99) Total KG: "_s +
                           o.totalKg + u"\x12"_s
                     : u" "_s));
    for (int i = 0; i < 3; ++i)
        p.line(u" "_s);
    if (o.avancoFinal)
        p.line(u"\f"_s);
}

double somaQuantidades(const QList<ItemTexto> &itens, const QString &mascara)
{
    double soma = 0;
    for (const ItemTexto &i : itens)
        soma += mascara == u"P"_s ? std::trunc(i.qtd) : i.qtd;
    return soma;
}

QString doisDigitos(int n) { return QString::number(n).rightJustified(2, u'0'); }

} // namespace

report::TextPrint LayoutPedido02(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes)
{
    DadosPedidoTexto d = leDados(ctx, OrdemItens::Parametro02, false);
    const Parametros02 r = parametros02(ctx);
    report::TextPrint p;
    p.setFormFeed(false);
    for (int i = 0; i < r.linhasAntes; ++i)
        p.line();
    const auto blocoInicial = [&] {
        blocoCliente(p, ctx, d, FormaCliente::Layout02, r.complemento);
        observacao(p, ctx);
        colunas02(p, r);
        p.line(kHifens);
    };
    if (r.itensPagina < 1) {
        cabecalho01(p, ctx, d);
        if (r.hifensCabecalho)
            p.line(kHifens);
        blocoInicial();
        for (const ItemTexto &i : d.itens)
            p.line(linhaItem02(i, r));
        for (qsizetype n = d.itens.size(); n < r.itensPedido; ++n)
            p.line();
        p.line(kHifens);
    } else {
        const int paginas =
            ContaPaginasPedido(static_cast<int>(d.itens.size()), r.itensPagina, r.saltoQuebra);
        int pagina = 1;
        const auto cabecalhoPagina = [&] {
            p.line(esquerda(d.fantasia.trimmed(), 15) + u" "_s +
                   esquerda(u"Emissao: "_s + ctx.pedido.DATA, 19) + u" "_s +
                   esquerda(u"Vencto: "_s + ctx.pedido.DT_VECTO, 18) + u" "_s +
                   esquerda(u"Pedido: "_s + QString::number(ctx.pedido.COD_PED), 18) + u" "_s +
                   esquerda(doisDigitos(pagina) + u"/"_s + doisDigitos(paginas), 5));
            if (r.hifensCabecalho)
                p.line(kHifens);
        };
        cabecalhoPagina();
        blocoInicial();
        int capacidade = r.itensPagina;
        int naPagina = 0;
        for (const ItemTexto &i : d.itens) {
            if (naPagina >= capacidade) {
                for (int n = 0; n < r.saltoQuebra; ++n)
                    p.line();
                ++pagina;
                cabecalhoPagina();
                capacidade = r.itensPagina + r.saltoQuebra;
                naPagina = 0;
            }
            p.line(linhaItem02(i, r));
            ++naPagina;
        }
        for (int n = naPagina; n < capacidade; ++n)
            p.line();
        p.line(kHifens);
    }
    const double soma = somaQuantidades(d.itens, r.mascara);
    OpcoesTotais02 o;
    o.paginado = r.itensPagina >= 1;
    o.totalKg = r.mascara == u"P"_s ? QString::number(static_cast<qint64>(soma))
                                    : formatFloat(u"0.000"_s, soma);
    o.avancoFinal = r.avancoFinal;
    totais02(p, ctx, d, r, devolucoes(), o);
    return p;
}

report::TextPrint LayoutPedido10(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes)
{
    const ParametrosVenda &pv = ctx.parametros;
    db::Database &db = *ctx.db;
    report::TextPrint p;
    p.setFormFeed(false);
    const int copias = pv.QTD_IMP;
    if (copias > 0) {
        DadosPedidoTexto d = leDados(ctx, OrdemItens::Item10, true);
        const QString mascara = pv.IMP_MSK_QTD;
        const bool margemAssinatura = pv.HABIMPLUCROPEDVEN == u"S"_s;
        const QString totalQtd = TotalQuantidadePedido(db, ctx.company, ctx.pedido.COD_PED);
        for (int via = 1; via <= copias; ++via) {
            cabecalho01(p, ctx, d);
            p.line(kHifens);
            blocoCliente(p, ctx, d, FormaCliente::Layout10, false);
            observacao(p, ctx);
            p.line(u"VOLUME |     QTDE|UND|CODIGO|DESCRICAO                      |VR.UNIT|    TOTAL|"_s);
            p.line(kHifens);
            for (const ItemTexto &i : d.itens) {
                const QString qtd = quantidade01(i, mascara).trimmed();
                p.line(esquerda(i.fatorQtd, 3) + u" "_s + esquerda(i.fatorUnd, 3) + u"|"_s +
                       direita(qtd, 9) + u"|"_s + esquerda(i.unidade, 3) + u"|"_s +
                       esquerda(i.codProd, 6) + u"|"_s + esquerda(i.descricao, 31) + u"|"_s +
                       figura(ValorImpresso(i.unit), 7) + u"|"_s +
                       figura(ValorImpresso(i.total), 9) + u"|"_s);
            }
            for (qsizetype n = d.itens.size(); n < 15; ++n)
                p.line();
            p.line(u"---------- TOTAL: "_s + totalQtd.trimmed() + u"  "_s + QString(54, u'-'));
            p.line();
            if (via == 1)
                totaisVia1(p, ctx, d, devolucoes(), margemAssinatura);
            else
                totaisVia2(p, ctx, d, devolucoes());
        }
    }
    p.line(u"\f"_s);
    return p;
}

namespace {

const QString SI = u"\x0f"_s;  // condensed print on
const QString DC2 = u"\x12"_s; // condensed print off

// Where "06" and "08" differ from "03".
struct VarianteEncaixotado {
    int regua = 131;
    bool numeroSemRotulo = false; // "06": eight spaces instead of "Pedido: "
    bool clienteCompacto = false; // "06": code, name and corporate name on one condensed line
    bool operacao = false;        // "08": the item's operation column
};

VarianteEncaixotado variante(const QString &codigo)
{
    VarianteEncaixotado v;
    if (codigo == u"06"_s) {
        v.regua = 136;
        v.numeroSemRotulo = true;
        v.clienteCompacto = true;
    } else if (codigo == u"08"_s) {
        v.regua = 135;
        v.operacao = true;
    }
    return v;
}

// The boxes ("ENCAIX.") and packs ("FATOR") of an item: computed from the product's patterns
// when the entry variant is below 3, else as the entry stored them.
void embalagens(const ItemTexto &i, bool doProduto, const SalesParameters &sp, QString &caixas,
                QString &fator)
{
    caixas.clear();
    fator.clear();
    if (doProduto) {
        if (i.qtd != 0 && i.peQtdProduto != 0) {
            const double r = CalculaQtdEncaixotada(i.qtd, i.tolerancia, i.peQtdProduto, sp);
            if (r >= 1)
                caixas = FormataQtdImpressaoPedido(r, sp) + u" "_s + i.peUnidProduto;
        }
        if (i.qtd != 0 && i.fatorProduto != 0) {
            const double r = CalculaQtdPadraoEmbalagem(i.qtd, i.tolerancia, i.fatorProduto, sp);
            if (r >= 1)
                fator = FormataQtdImpressaoPedido(r, sp) + u" "_s + i.fatorUnProduto;
        }
        return;
    }
    if (!i.peqItem.isNull() && i.peqItem.toDouble() != 0)
        caixas = floatToText(i.peqItem.toDouble()) + u" "_s + i.peuItem;
    if (!i.fcqItem.isNull() && i.fcqItem.toDouble() != 0)
        fator = floatToText(i.fcqItem.toDouble()) + u" "_s + i.fcuItem;
}

bool pedidoComKits(const ContextoImpressaoPedido &ctx)
{
    return !ctx.db
                ->scalar(u"SELECT 1 FROM PV_PED_ITEM IT WHERE IT.COD_EMP = ? AND IT.COD_PED = ?"
                         " AND EXISTS (SELECT 1 FROM CE_ARVOREPRODUTOS ARV WHERE"
                         " ARV.COD_EMP = IT.COD_EMP AND ARV.COD_PROD = "_s +
                             ctx.db->dialect().integerCode(u"IT.COD_PROD"_s) + u")"_s,
                         {ctx.company, ctx.pedido.COD_PED})
                .isNull();
}

void clienteEncaixotado(report::TextPrint &p, const ContextoImpressaoPedido &ctx,
                        const DadosPedidoTexto &d, const VarianteEncaixotado &v, bool complemento)
{
    const CabecalhoImpressaoPedido &h = ctx.pedido;
    const QString antes = v.clienteCompacto ? DC2 : QString();
    if (h.COD_CLI < 1) {
        p.line(antes + u"CLIENTE  : "_s + QString::number(h.COD_CLI) + u" - "_s + h.NOME_CONS);
        p.line(u"ENDERECO : "_s + h.END_CONS);
        p.line(FormatoTexto(u"FONES    : "_s + h.FONE_CONS, -40) + u"Cidade/UF : "_s);
        return;
    }
    if (v.clienteCompacto)
        p.line(u"CLIENTE  : "_s + esquerda(QString::number(h.COD_CLI), 6) + u" - "_s +
               esquerda(h.NOME_CLI, 30) + u" / "_s + SI + esquerda(h.RAZAO_SOCIAL, 46));
    else
        p.line(u"CLIENTE  : "_s + SI +
               esquerda(QString::number(h.COD_CLI) + u" - "_s + h.NOME_CLI, 54) + DC2 +
               u" RAZAO: "_s + SI + esquerda(h.RAZAO_SOCIAL, 50) + DC2);
    const bool entrega = d.entregaLida && !d.entEndereco.trimmed().isEmpty();
    if (entrega) {
        p.line(antes + u"ENDERECO : "_s + d.entEndereco.trimmed() + u", "_s + d.entNumero + u"-"_s +
               d.entBairro.trimmed());
    } else {
        QString linha = antes + u"ENDERECO : "_s + d.endereco.trimmed() + u", "_s + d.numero +
                        u"-"_s + d.bairro.trimmed();
        if (complemento)
            linha += u"  "_s + d.complemento.trimmed();
        p.line(esquerda(linha, 79));
    }
    p.line(FormatoTexto(u"FONES    : "_s + d.telefones, -40) + u"Cidade/UF : "_s +
           (entrega ? d.entCidade.trimmed() + u"/"_s + d.entUf
                    : d.cidade.trimmed() + u"/"_s + d.uf));
}

} // namespace

report::TextPrint LayoutPedidoEncaixotado(const QString &codigo, const ContextoImpressaoPedido &ctx,
                                          const std::function<double()> &devolucoes)
{
    const ParametrosVenda &pv = ctx.parametros;
    db::Database &db = *ctx.db;
    const VarianteEncaixotado v = variante(codigo);
    const SelecaoItens selecao = codigo == u"05"_s && pedidoComKits(ctx)
                                     ? SelecaoItens::KitsCancelados
                                     : SelecaoItens::NaoCancelados;
    DadosPedidoTexto d = leDados(ctx, OrdemItens::Parametro02, false, selecao);
    const Parametros02 r = parametros02(ctx);
    const SalesParameters sp = SalesParameters::read(db);
    const bool doProduto = pv.TIPOFORMPED.trimmed().toInt() < 3;
    const int copias = pv.QTD_IMP;
    const QString regua(v.regua, u'-');
    report::TextPrint p;
    p.setFormFeed(false);
    for (int via = 1; via <= copias; ++via) {
        for (int n = 0; n < r.linhasAntes; ++n)
            p.line();
        p.line(nomeNoCampo(d.fantasia.trimmed(), 18) +
               FormatoTexto(u"Emissao: "_s + ctx.pedido.DATA, -20) +
               FormatoTexto(u"Vencto: "_s + ctx.pedido.DT_VECTO, -20) +
               FormatoTexto((v.numeroSemRotulo ? Espacos(8) : u"Pedido: "_s) +
                                QString::number(ctx.pedido.COD_PED),
                            -15));
        p.line(kHifens);
        clienteEncaixotado(p, ctx, d, v, r.complemento);
        p.line(u"OBS:"_s + esquerda(ctx.pedido.OBS, 49) + u" CXA/PAL: "_s +
               esquerda(ctx.pedido.CXAPAL, 15));
        p.line(SI + regua);
        p.line(esquerda(u"ST  DESCRICAO"_s, 66) +
               (v.operacao ? u"      ENCAIX.    FATOR              QTD FAT  UNID    VR.UNIT    TOTAL"_s
                           : u"      ENCAIX.    FATOR          QTD FAT  UNID    VR.UNIT    TOTAL"_s));
        p.line(regua);
        double peso = 0;
        for (const ItemTexto &i : d.itens) {
            QString caixas, fator;
            embalagens(i, doProduto, sp, caixas, fator);
            QString linha = FormatoTexto(i.setor, 3) + u" "_s + FormatoTexto(i.codProd, 6) +
                            u" "_s + FormatoTexto(i.descricao.left(60), -62) +
                            esquerda(caixas, 8) + u" "_s + esquerda(fator, 8) + u" "_s;
            if (v.operacao)
                linha += esquerda(i.tipoOper == u"VDA"_s ? QString() : i.tipoOper, 3) + u" "_s;
            linha += direita(quantidade01(i, r.mascara), 14) + u"  "_s + esquerda(i.unidade, 4) +
                     u"  "_s + esquerda(FormatoFixo(i.unit, 8, 2), 10) + FormatoFixo(i.total, 8, 2);
            p.line(linha);
            if (i.unidade.trimmed() == u"KG"_s)
                peso += i.qtd;
            else if (i.pesoBruto != 0)
                peso += i.qtd * i.pesoBruto;
        }
        for (qsizetype n = d.itens.size(); n < r.itensPedido; ++n)
            p.line();
        p.line(v.clienteCompacto ? SI + regua : DC2 + kHifens);
        OpcoesTotais02 o;
        o.indices = false;
        o.totalKg = formatFloat(u"0.000"_s, peso);
        o.antesRecebi = v.clienteCompacto ? DC2 : QString();
        totais02(p, ctx, d, r, devolucoes(), o);
    }
    return p;
}

namespace {

// The layouts printed in QTD_IMP copies print nothing without one: the clerk is told why
// instead of getting an empty file.
bool semVias(const ContextoImpressaoPedido &ctx)
{
    if (ctx.parametros.QTD_IMP >= 1)
        return false;
    MensagemSistema(u"O pedido de venda não foi impresso: a quantidade de vias da impressão do "
                    "pedido nos Parâmetros de Vendas está zerada. Informe ao menos uma via."_s,
                    u"I"_s);
    return true;
}

} // namespace

void ImprimePedidoModelo03(const ContextoImpressaoPedido &ctx)
{
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, [](const ContextoImpressaoPedido &c, const std::function<double()> &dev) {
        return LayoutPedidoEncaixotado(u"03"_s, c, dev);
    });
}

void ImprimePedidoModelo05(const ContextoImpressaoPedido &ctx)
{
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, [](const ContextoImpressaoPedido &c, const std::function<double()> &dev) {
        return LayoutPedidoEncaixotado(u"05"_s, c, dev);
    });
}

void ImprimePedidoModelo06(const ContextoImpressaoPedido &ctx)
{
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, [](const ContextoImpressaoPedido &c, const std::function<double()> &dev) {
        return LayoutPedidoEncaixotado(u"06"_s, c, dev);
    });
}

void ImprimePedidoModelo08(const ContextoImpressaoPedido &ctx)
{
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, [](const ContextoImpressaoPedido &c, const std::function<double()> &dev) {
        return LayoutPedidoEncaixotado(u"08"_s, c, dev);
    });
}

void ImprimePedidoModelo01(const ContextoImpressaoPedido &ctx)
{
    ImprimeLayoutTexto(ctx, LayoutPedido01);
}

void ImprimePedidoModelo02(const ContextoImpressaoPedido &ctx)
{
    ImprimeLayoutTexto(ctx, LayoutPedido02);
}

void ImprimePedidoModelo10(const ContextoImpressaoPedido &ctx)
{
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, LayoutPedido10);
}

// The wide layouts "09", "11", "12" and "07": 131 condensed columns, the order's due dates and
// weight in the header and the closing line, the tax-substitution total.

namespace {

const QString kRegraLarga = QString(131, u'-');
const QString kNegritoLiga = u"\x0f\x1bG"_s; // condensed and double-strike on
const QString kNegritoDesliga = u"\x1bH"_s;  // double-strike off

QString reais(double v) { return ValorImpresso(v); }

QString horaImpressao(const ContextoImpressaoPedido &ctx)
{
    return (ctx.hora.isValid() ? ctx.hora : QTime::currentTime()).toString(u"HH:mm"_s).trimmed();
}

// Only a registered buyer can be taxed by substitution; an unregistered one reads no customer.
bool substituicaoTributaria(const ParametrosVenda &pv, const DadosPedidoTexto &d)
{
    return pv.CALC_ST_PEDIDO_VENDA == u"S"_s && d.clienteLido && d.tipoVenda == u"0"_s &&
           d.pessoaFJ == u"J"_s && d.vrTotalComSt > 0;
}

// The branch's name in the header, for the one installation that prints it.
QString linhaFilial(const ContextoImpressaoPedido &ctx)
{
    QString id;
    app::RetornaIdAutenticacaoCliente(*ctx.db, ctx.company, id);
    if (id.trimmed() != u"64873150"_s)
        return QString();
    return kNegritoLiga +
           ctx.db
               ->scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                        {ctx.company, ctx.pedido.COD_DIV})
               .toString();
}

// An invoiced order reads its invoice's instalments and weight, any other its own forecast.
struct DocumentoPedido {
    QString serie;
    QString tipo;
    int numero = 0;
};

DocumentoPedido documentoPedido(const CabecalhoImpressaoPedido &h)
{
    if (!h.NF.trimmed().isEmpty())
        return {h.SERIE.trimmed(), u"NF"_s, h.NF.trimmed().toInt()};
    return {u"0"_s, u"PD"_s, h.COD_PED};
}

QList<ParcelaTitulo> parcelasPedido(const ContextoImpressaoPedido &ctx, bool todas)
{
    const DocumentoPedido doc = documentoPedido(ctx.pedido);
    return ConsultaParcelasTitulo(*ctx.db, ctx.company, ctx.pedido.COD_DIV, todas, doc.serie,
                                  doc.tipo, doc.numero);
}

double pesoLiquidoPedido(const ContextoImpressaoPedido &ctx)
{
    const DocumentoPedido doc = documentoPedido(ctx.pedido);
    return ConsultaPesoPedidoOuNF(*ctx.db, ctx.company, ctx.pedido.COD_DIV, doc.serie, doc.tipo,
                                  doc.numero)
        .PESO_LIQUIDO;
}

// The parameters of layout 02 and what the wide layouts read besides.
struct ParametrosLargos : Parametros02 {
    bool embalagens = true;
    bool doProduto = true;
    bool st = false;
    int copias = 0;
};

ParametrosLargos parametrosLargos(const ContextoImpressaoPedido &ctx, const DadosPedidoTexto &d)
{
    const ParametrosVenda &pv = ctx.parametros;
    ParametrosLargos r;
    static_cast<Parametros02 &>(r) = parametros02(ctx);
    r.embalagens = pv.IMP_PE_FATOR_PEDIDO == u"S"_s;
    r.doProduto = pv.TIPOFORMPED.trimmed().toInt() < 3;
    r.st = substituicaoTributaria(ctx.parametros, d);
    r.copias = pv.QTD_IMP;
    return r;
}

// The customer's name and corporate name as the order carries them, else the register's.
QString nomeCliente(const ContextoImpressaoPedido &ctx, const DadosPedidoTexto &d)
{
    return ctx.pedido.NOME_CLI.isEmpty() ? d.nomeFantasia : ctx.pedido.NOME_CLI;
}

QString razaoCliente(const ContextoImpressaoPedido &ctx, const DadosPedidoTexto &d)
{
    return ctx.pedido.RAZAO_SOCIAL.isEmpty() ? d.razaoSocial : ctx.pedido.RAZAO_SOCIAL;
}

bool usaEntrega(const DadosPedidoTexto &d)
{
    return d.entregaLida && !d.entEndereco.trimmed().isEmpty();
}

// Header lines 2 to 4 of the wide layouts: the customer, the address and the phones.
enum class FormaLarga { L09, L07 };

void clienteLargo(report::TextPrint &p, const ContextoImpressaoPedido &ctx,
                  const DadosPedidoTexto &d, const ParametrosLargos &r, FormaLarga forma)
{
    const CabecalhoImpressaoPedido &h = ctx.pedido;
    const bool registrado = h.COD_CLI >= 1 && d.clienteLido;
    if (!registrado) {
        p.line(u"CLIENTE      : "_s + QString::number(h.COD_CLI) + u" - "_s + h.NOME_CONS);
        p.line(u"ENDERECO    : "_s + h.END_CONS);
        QString fones =
            FormatoTexto(u"FONES       : "_s + esquerda(h.FONE_CONS, 51), -40) + u"CIDADE/UF: "_s;
        if (forma == FormaLarga::L09)
            fones += Espacos(39) + u" CXA/PAL: "_s + esquerda(h.CXAPAL, 12);
        p.line(fones);
        return;
    }
    p.line(u"CLIENTE     : "_s +
           esquerda(QString::number(h.COD_CLI) + u" - "_s +
                        (forma == FormaLarga::L07 ? nomeCliente(ctx, d) : d.nomeFantasia),
                    54) +
           u" RAZAO: "_s + esquerda(razaoCliente(ctx, d), 50));
    const bool entrega = usaEntrega(d);
    if (entrega) {
        p.line(u"ENDERECO    : "_s + d.entEndereco.trimmed() + u", "_s + d.entNumero + u"-"_s +
               d.entBairro.trimmed());
    } else {
        QString linha = u"ENDERECO    : "_s + d.endereco.trimmed() + u", "_s + d.numero + u"-"_s +
                        d.bairro.trimmed();
        if (r.complemento)
            linha += u"  "_s + d.complemento.trimmed();
        p.line(esquerda(linha, 79));
    }
    const QString cidade =
        entrega ? d.entCidade.trimmed() + u"/"_s + d.entUf : d.cidade.trimmed() + u"/"_s + d.uf;
    QString fones =
        FormatoTexto(u"FONES       : "_s + esquerda(d.telefones, 51), -40) + u"CIDADE/UF: "_s;
    if (forma == FormaLarga::L09)
        fones += esquerda(cidade, 39) + u" CXA/PAL: "_s + esquerda(h.CXAPAL, 12);
    else
        fones += cidade;
    p.line(fones);
}

void valoresLargo(report::TextPrint &p, const ContextoImpressaoPedido &ctx,
                  const DadosPedidoTexto &d, double devolucoesCabecalho, double liquido)
{
    p.line(u"VALOR TOTAL : R$ "_s + esquerda(reais(d.vrPed + d.vrDesc), 16) + u"    DESC.: R$ "_s +
           esquerda(reais(d.vrDesc), 21) + u"DEVOL.: R$ "_s +
           esquerda(reais(devolucoesCabecalho), 10) + u" VLR. LIQUIDO: R$ "_s +
           esquerda(reais(liquido), 9) + u"   VEND: "_s +
           // The seller as far as the 131 columns go.
           vendedor(ctx, d).left(131 - 125));
}

struct LinhaItemLarga {
    QString quantidade, caixas, fator;
};

LinhaItemLarga colunasItem(const ItemTexto &i, const ParametrosLargos &r, const SalesParameters &sp,
                           bool semEmbalagens)
{
    LinhaItemLarga l;
    l.quantidade = quantidade01(i, r.mascara);
    if (!semEmbalagens)
        embalagens(i, r.doProduto, sp, l.caixas, l.fator);
    return l;
}

double pesoItem(const ItemTexto &i)
{
    if (i.unidade.trimmed() == u"KG"_s)
        return i.qtd;
    return i.pesoBruto != 0 ? i.qtd * i.pesoBruto : 0;
}

void linhaST(report::TextPrint &p, const DadosPedidoTexto &d)
{
    // The collection text is read after this line: the field stays blank in every copy.
    p.line(Espacos(30) + Espacos(23) + u"      Valor ST"_s + dinheiro(d.vrTotalComSt - d.vrPed));
}

// The signature line of the wide layouts, with the margin code and the weight when the company
// prints them, and three blank lines.
void linhaAssinatura(report::TextPrint &p, const QString &rotulo,
                     const ContextoImpressaoPedido &ctx, const DadosPedidoTexto &d, bool comMargem,
                     double peso)
{
    p.line(rotulo + vendedorEVisita(u"Vend.: "_s, ctx, d, u"  Setor:"_s + d.codSetor, 32) +
           (comMargem ? u"\x0f (99 "_s + FormatoNumero(margem(d), 6, 2) + u" 99) Total KG: "_s +
                            formatFloat(u"0.000"_s, peso) + u"\x12"_s
                      : u" "_s));
    for (int n = 0; n < 3; ++n)
        p.line(u" "_s);
}

// The totals block of the wide layouts. "07" never follows a discount with the ST line.
void totaisLargos(report::TextPrint &p, const ContextoImpressaoPedido &ctx, DadosPedidoTexto &d,
                  const ParametrosLargos &r, double dev, double peso, FormaLarga forma)
{
    p.line(u"Recebi as mercadorias em : ___________________________  Valor total"_s +
           valorTotalTexto(d));
    const QString mensagem = esquerda(r.mensagem, 40);
    const auto stOuEspaco = [&] {
        if (r.st)
            linhaST(p, d);
        else
            p.line(u" "_s);
    };
    if (d.vrDesc > 0) {
        p.line(mensagem + Espacos(19) + u"Desconto"_s + dinheiro(d.vrDesc));
        if (dev != 0)
            linhaDevolucao(p, dev);
        else if (forma == FormaLarga::L07)
            p.line(u" "_s);
        else
            stOuEspaco();
    } else {
        p.line(dev != 0 ? mensagem + Espacos(18) + u"Devolucao"_s + dinheiro(-dev) : mensagem);
        stOuEspaco();
    }
    leCobranca(ctx, d);
    if (r.st)
        p.line(u"--------------------------    "_s + esquerda(d.txtCobEmp, 19) +
               u" Valor Total c/ ST"_s + dinheiro(d.vrTotalComSt - dev));
    else
        linhaValorLiquido(p, d, dev);
    linhaAssinatura(p, u"Assinatura do Cliente  "_s, ctx, d, r.margem, peso);
}

QString linhaQtdItens(int itens, double pesoLiquido)
{
    return u"\x12----- QTD ITENS: "_s + QString::number(itens) + u"  ---------- PESO LIQ.: "_s +
           direita(reais(pesoLiquido), 10) + u" --------------------------"_s;
}

QString vencimentos09(const ContextoImpressaoPedido &ctx)
{
    QString t;
    for (const ParcelaTitulo &par : parcelasPedido(ctx, false))
        t += esquerda(par.DT_VECTO.toString(u"dd/MM/yyyy"_s), 16);
    return t;
}

// Lines of a paged "12" item: the item and its rule.
int linhasPorItem(const QString &codigo)
{
    return codigo == u"12"_s ? 2 : 1;
}

// Pages of the paged wide form, counted in lines: page 1 holds `porPagina`, each later one
// `porPagina` + `saltoQuebra`; an item that does not fit whole starts the next page (one
// larger than a page stays alone on its own).
int contaPaginasLinhas(int itens, int linhasItem, int porPagina, int saltoQuebra)
{
    int paginas = 1;
    int capacidade = porPagina;
    int linhas = 0;
    for (int i = 0; i < itens; ++i) {
        if (linhas > 0 && linhas + linhasItem > capacidade) {
            ++paginas;
            capacidade = porPagina + saltoQuebra;
            linhas = 0;
        }
        linhas += linhasItem;
    }
    return paginas;
}

} // namespace

report::TextPrint LayoutPedido09(const QString &codigo, const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes)
{
    db::Database &db = *ctx.db;
    const CabecalhoImpressaoPedido &h = ctx.pedido;
    DadosPedidoTexto d = leDados(ctx, OrdemItens::Parametro02, false);
    const ParametrosLargos r = parametrosLargos(ctx, d);
    const SalesParameters sp = SalesParameters::read(db);
    const bool doze = codigo == u"12"_s;
    const bool orcamento = codigo == u"11"_s;
    const bool paginado = r.itensPagina >= 1;
    const QString filial = linhaFilial(ctx);
    const QString hora = horaImpressao(ctx);
    const QString numero = QString::number(h.COD_PED);
    const double liquidoCabecalho = r.st ? d.vrTotalComSt : d.vrPed;
    report::TextPrint p;
    p.setFormFeed(false);
    if (r.copias < 1)
        return p;
    const double devCabecalho = -devolucoes();
    const QString vencimentos = vencimentos09(ctx);

    const auto blocoCliente09 = [&](bool rotuloOrcamento) {
        clienteLargo(p, ctx, d, r, FormaLarga::L09);
        p.line(u"OBS         : "_s + esquerda(h.OBS, 51) +
               (rotuloOrcamento ? u" VECTO(S) DO ORCAMENTO: "_s : u" VECTO(S): "_s) + vencimentos);
        valoresLargo(p, ctx, d, devCabecalho, liquidoCabecalho);
        p.line(kRegraLarga);
    };
    const auto linhaFilialSeHouver = [&] {
        if (!filial.isEmpty())
            p.line(filial);
    };

    for (int via = 1; via <= r.copias; ++via) {
        double peso = 0;
        for (int n = 0; n < r.linhasAntes; ++n)
            p.line();
        if (!paginado) {
            linhaFilialSeHouver();
            p.line(kNegritoLiga + u"EMISSAO     : "_s + esquerda(h.DATA, 22) + u"ENTREGA: "_s +
                   esquerda(h.DT_ENTREGA, 23) + u"PEDIDO: "_s + esquerda(numero, 16) +
                   kNegritoDesliga + u"US: "_s + esquerda(h.USUARIO, 23) + u"HRS.: "_s + hora);
            blocoCliente09(false);
            p.line(u"CODIGO         QTDADE.  UNID. ENCAIX.     FATOR DESCRICAO       "_s
                   u"                                  OBSERVACOES   VR.UNIT.    TOTAL"_s);
            p.line(kRegraLarga);
            for (const ItemTexto &i : d.itens) {
                const LinhaItemLarga c = colunasItem(i, r, sp, !r.embalagens);
                const QString valores = direita(FormatoFixo(i.unit, 8, 2), 11) +
                                        direita(FormatoFixo(i.total, 8, 2), 10);
                p.line(FormatoTexto(i.codProd, 6) + direita(c.quantidade, 16) + u" "_s +
                       direita(i.unidade, 5) + u" "_s + direita(c.caixas, 9) + u" "_s +
                       direita(c.fator, 9) + u" "_s + esquerda(i.descricao, 48) + u" "_s +
                       (doze ? valores + esquerda(i.obs, 12) : esquerda(i.obs, 12) + valores));
                peso += pesoItem(i);
            }
            const double liquido = pesoLiquidoPedido(ctx);
            for (qsizetype n = d.itens.size(); n < r.itensPedido; ++n)
                p.line();
            p.line(linhaQtdItens(static_cast<int>(d.itens.size()), liquido));
        } else {
            const int porItem = linhasPorItem(codigo);
            const int paginas = contaPaginasLinhas(static_cast<int>(d.itens.size()), porItem,
                                                   r.itensPagina, r.saltoQuebra);
            int pagina = 1;
            const auto cabecalhoPagina = [&] {
                linhaFilialSeHouver();
                const QString texto = doisDigitos(pagina) + u"/"_s + doisDigitos(paginas);
                p.line(kNegritoLiga + u"EMISSAO: "_s + esquerda(h.DATA, 22) +
                       (orcamento ? u"ORCAMENTO: "_s + esquerda(numero, 16) + kNegritoDesliga
                                  : u"ENTREGA: "_s + esquerda(h.DT_ENTREGA, 23) + u"PEDIDO: "_s +
                                        esquerda(numero, 16) + kNegritoDesliga) +
                       u"US: "_s + esquerda(h.USUARIO, 23) + u"HRS.: "_s + hora + u" "_s + texto);
                if (pagina >= 2) {
                    p.line(kRegraLarga);
                    return;
                }
                blocoCliente09(orcamento);
                p.line(
                    doze
                        ? u"CODIGO    ENCAIX.     QTD.      UN.DESCRICAO        "_s
                          u"                                   VR.UNIT.   TOTAL      OBSERVACOES"_s
                        : u"SET CODIGO      QTDADE. UNID.  ENCAIX.    FATOR DESCRICAO       "_s
                          u"                                 OBSERVACOES    VR.UNIT.      TOTAL"_s);
                p.line(kRegraLarga);
            };
            cabecalhoPagina();
            // The capacity is a page's once it holds an item: an order without items gets no
            // fill lines.
            int capacidade = 0;
            int linhas = 0;
            for (const ItemTexto &i : d.itens) {
                if (pagina == 1)
                    capacidade = r.itensPagina;
                // A page takes whole items: "12" writes two lines of each.
                if (linhas > 0 && linhas + porItem > capacidade) {
                    for (int n = 0; n < r.saltoQuebra; ++n)
                        p.line();
                    ++pagina;
                    cabecalhoPagina();
                    capacidade = r.itensPagina + r.saltoQuebra;
                    linhas = 0;
                }
                const LinhaItemLarga c = colunasItem(i, r, sp, !r.embalagens);
                if (doze) {
                    p.line(direita(i.codProd, 6) + u" "_s + direita(c.caixas, 8) + u" "_s +
                           direita(c.quantidade, 12) + u" "_s + direita(i.unidade, 5) + u" "_s +
                           esquerda(i.descricao, 48) + u" "_s +
                           esquerda(FormatoFixo(i.unit, 8, 2), 10) + u" "_s +
                           esquerda(FormatoFixo(i.total, 8, 2), 10) + u" "_s + esquerda(i.obs, 12));
                    p.line(kRegraLarga);
                } else {
                    p.line(esquerda(i.setor, 3) + u" "_s + direita(i.codProd, 6) + u" "_s +
                           direita(c.quantidade, 12) + u" "_s + direita(i.unidade, 5) + u" "_s +
                           direita(c.caixas, 8) + u" "_s + direita(c.fator, 8) + u" "_s +
                           esquerda(i.descricao, 48) + u" "_s + esquerda(i.obs, 12) + u" "_s +
                           direita(FormatoFixo(i.unit, 8, 2), 10) + u" "_s +
                           direita(FormatoFixo(i.total, 8, 2), 10));
                }
                linhas += porItem;
                peso += pesoItem(i);
            }
            const double liquido = pesoLiquidoPedido(ctx);
            for (int n = linhas; n < capacidade; ++n)
                p.line();
            p.line(linhaQtdItens(static_cast<int>(d.itens.size()), liquido));
        }
        totaisLargos(p, ctx, d, r, devolucoes(), peso, FormaLarga::L09);
    }
    return p;
}

report::TextPrint LayoutPedido07(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes)
{
    db::Database &db = *ctx.db;
    const CabecalhoImpressaoPedido &h = ctx.pedido;
    DadosPedidoTexto d = leDados(ctx, OrdemItens::Parametro02, false);
    const ParametrosLargos r = parametrosLargos(ctx, d);
    const SalesParameters sp = SalesParameters::read(db);
    const QString hora = horaImpressao(ctx);
    report::TextPrint p;
    p.setFormFeed(false);
    if (r.copias < 1)
        return p;
    const double devCabecalho = -devolucoes();
    const auto pontos = [](const QString &t, int n, const char *lado) {
        return CompletaPontos(t, n, QString::fromLatin1(lado));
    };
    for (int via = 1; via <= r.copias; ++via) {
        double peso = 0;
        for (int n = 0; n < r.linhasAntes; ++n)
            p.line();
        // Every instalment of the order (of its invoice once invoiced), by due date.
        QString vencimentos;
        for (const ParcelaTitulo &par : parcelasPedido(ctx, true))
            vencimentos += par.DT_VECTO.toString(u"dd/MM/yyyy"_s) + u" "_s;
        p.line(kNegritoLiga + u"EMISSAO     : "_s + esquerda(h.DATA, 11) + u"VENCIMENTOS: "_s +
               esquerda(vencimentos, 44) + u"PEDIDO: "_s +
               esquerda(QString::number(h.COD_PED), 11) + kNegritoDesliga + u"US: "_s +
               esquerda(h.USUARIO, 15) + u"HRS: "_s + hora);
        clienteLargo(p, ctx, d, r, FormaLarga::L07);
        p.line(u"OBS         : "_s + esquerda(h.OBS, 56) + u" CXA: "_s + esquerda(h.CXAPAL, 15));
        valoresLargo(p, ctx, d, devCabecalho, d.vrPed);
        p.line(kRegraLarga);
        p.line(esquerda(u"ST  DESCRICAO"_s, 66) +
               u"      ENCAIX.    FATOR          QTD FAT  UNID    VR.UNIT    TOTAL"_s);
        p.line(kRegraLarga);
        for (const ItemTexto &i : d.itens) {
            const LinhaItemLarga c = colunasItem(i, r, sp, false);
            p.line(FormatoTexto(i.setor, 3) + u" "_s + FormatoTexto(i.codProd, 6) + u" "_s +
                   pontos(i.descricao, 60, "D") + pontos(c.caixas, 9, "D") +
                   pontos(c.fator, 9, "D") + pontos(c.quantidade, 16, "E") +
                   pontos(i.unidade, 5, "E") + direita(FormatoFixo(i.unit, 8, 2), 11) +
                   direita(FormatoFixo(i.total, 8, 2), 10));
            peso += pesoItem(i);
        }
        for (qsizetype n = d.itens.size(); n < r.itensPedido; ++n)
            p.line();
        p.line(u"\x12----- QTD ITENS: "_s + QString::number(d.itens.size()) + u"  "_s +
               QString(59, u'-'));
        totaisLargos(p, ctx, d, r, devolucoes(), peso, FormaLarga::L07);
    }
    return p;
}

void ImprimePedidoModelo07(const ContextoImpressaoPedido &ctx)
{
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, LayoutPedido07);
}

void ImprimePedidoModelo09(const ContextoImpressaoPedido &ctx)
{
    const ParametrosVenda &pv = ctx.parametros;
    const QString codigo = pv.TIPO_IMP_PED_VDA.trimmed();
    if (semVias(ctx))
        return;
    ImprimeLayoutTexto(
        ctx, [codigo](const ContextoImpressaoPedido &c, const std::function<double()> &dev) {
            return LayoutPedido09(codigo, c, dev);
        });
}

namespace {

// The bonus order printed with the order: 0 for none, nothing when the order is itself the
// bonus order of another (its lines print with that one).
std::optional<int> bonificacaoDoPedido(const ContextoImpressaoPedido &ctx)
{
    db::Database &db = *ctx.db;
    const QVariant bonus = db.scalar(
        u"SELECT COD_PED_BON FROM PV_PEDIDO_BONIF WHERE COD_EMP = ? AND COD_PED_ORIG = ?"_s,
        {ctx.company, ctx.pedido.COD_PED});
    if (!bonus.isNull())
        return bonus.toInt();
    if (!db.scalar(
               u"SELECT COD_PED_ORIG FROM PV_PEDIDO_BONIF WHERE COD_EMP = ? AND COD_PED_BON = ?"_s,
               {ctx.company, ctx.pedido.COD_PED})
             .isNull())
        return std::nullopt;
    return 0;
}

struct Linha20 {
    ItemTexto item;
    double descIt = 0;
    double unitAj = 0;
    double totalAj = 0;
};

QList<Linha20> linhas20(const ContextoImpressaoPedido &ctx, int bonificacao)
{
    const ParametrosVenda &pv = ctx.parametros;
    const db::RowSet r = PRC_ERP_IMP_PED_20(*ctx.db, ctx.company, ctx.pedido.COD_PED, bonificacao,
                                            pv.TIPO_ORD_IMPITPEDVEN.value_or(0));
    QList<Linha20> out;
    for (qsizetype n = 0; n < r.size(); ++n) {
        const auto v = [&](const char *c) { return r.value(n, QString::fromLatin1(c)); };
        Linha20 l;
        ItemTexto &i = l.item;
        i.setor = v("SETOR_ABREV").toString();
        i.codProd = v("COD_PROD").toString();
        i.descricao = v("DESCR_PROD").toString();
        i.unidade = v("UNID").toString();
        i.qtd = v("QTD").toDouble();
        i.peqItem = v("PEQ");
        i.peuItem = v("PEU").toString();
        i.fcqItem = v("FCQ");
        i.fcuItem = v("FCU").toString();
        i.peQtdProduto = v("PEQTD").toDouble();
        i.peUnidProduto = v("PE_UNID").toString();
        i.fatorProduto = v("FATOR").toDouble();
        i.fatorUnProduto = v("FATORUN").toString();
        i.tolerancia = v("PERC_TOLERANCIA_FC").toDouble();
        i.pesoBruto = v("PESO_BRUTO").toDouble();
        l.descIt = v("DESC_IT").toDouble();
        l.unitAj = v("VR_UNIT_AJ").toDouble();
        l.totalAj = v("VR_TOTAL_AJ").toDouble();
        out << l;
    }
    return out;
}

QString quantidade20(const ItemTexto &i, const QString &mascara)
{
    if (i.unidade.trimmed() == u"KG"_s || mascara == u"S"_s)
        return FormatoFixo(i.qtd, 7, 3);
    return QString::number(static_cast<qint64>(std::round(i.qtd))).rightJustified(7);
}

} // namespace

report::TextPrint LayoutPedido20(const ContextoImpressaoPedido &ctx,
                                 const std::function<double()> &devolucoes)
{
    const ParametrosVenda &pv = ctx.parametros;
    db::Database &db = *ctx.db;
    const CabecalhoImpressaoPedido &h = ctx.pedido;
    report::TextPrint p;
    p.setFormFeed(false);
    const std::optional<int> bonificacao = bonificacaoDoPedido(ctx);
    if (!bonificacao)
        return p;
    const QList<Linha20> linhas = linhas20(ctx, *bonificacao);
    DadosPedidoTexto d = leDados(ctx, OrdemItens::Parametro02, false);
    const ParametrosLargos r = parametrosLargos(ctx, d);
    if (r.copias < 1)
        return p;
    const SalesParameters sp = SalesParameters::read(db);
    const bool avancoFinal = pv.SALPAGFIMIMPPEDUMAVIA == u"S"_s;
    const QString hora = horaImpressao(ctx);
    // The pages of the lines printed, bonus lines included.
    const int paginas =
        ContaPaginasPedido(static_cast<int>(linhas.size()), r.itensPagina, r.saltoQuebra);
    const double devCabecalho = -devolucoes();
    const bool registrado = h.COD_CLI >= 1 && d.clienteLido;

    int pagina = 1;
    const auto cabecalho = [&] {
        p.line(kNegritoLiga + u"EMISSAO: "_s + esquerda(h.DATA, 22) + u"ENTREGA: "_s +
               esquerda(h.DT_ENTREGA, 23) + u"PEDIDO: "_s +
               esquerda(QString::number(h.COD_PED), 16) + kNegritoDesliga + u"US: "_s +
               esquerda(h.USUARIO, 23) + u"HRS.: "_s + hora + u" "_s + doisDigitos(pagina) +
               u"/"_s + doisDigitos(paginas));
        if (pagina > 1) {
            p.line(kRegraLarga);
            return;
        }
        QString cidade;
        if (!registrado) {
            p.line(u"CLIENTE      : "_s + QString::number(h.COD_CLI) + u" - "_s + h.NOME_CONS);
            p.line(u"ENDERECO    : "_s + h.END_CONS);
        } else {
            p.line(u"CLIENTE     : "_s +
                   esquerda(QString::number(h.COD_CLI) + u" - "_s + d.nomeFantasia, 48) +
                   u" RAZAO: "_s + esquerda(razaoCliente(ctx, d), 50));
            p.line(u"CNPJ        : "_s + esquerda(d.cnpj.trimmed(), 48) + u" IE: "_s +
                   esquerda(d.ie.trimmed(), 19) + u"\x1bG"_s + u"DADOS ENTREGA: "_s +
                   esquerda(d.dadosEntrega.trimmed(), 25) + kNegritoDesliga);
            if (usaEntrega(d)) {
                p.line(u"ENDERECO    : "_s + d.entEndereco.trimmed() + u", "_s + d.entNumero +
                       u"-"_s + d.entBairro.trimmed() + u" - CEP : "_s + d.entCep.trimmed());
                cidade = d.entCidade.trimmed() + u"/"_s + d.entUf;
            } else {
                QString linha = u"ENDERECO    : "_s + d.endereco.trimmed() + u", "_s + d.numero +
                                u"-"_s + d.bairro.trimmed() + u" - CEP : "_s + d.cep.trimmed();
                if (r.complemento)
                    linha += u"  "_s + d.complemento.trimmed();
                p.line(esquerda(linha, 79));
                cidade = d.cidade.trimmed() + u"/"_s + d.uf;
            }
        }
        p.line(
            FormatoTexto(u"FONES       : "_s + esquerda(registrado ? d.telefones : h.FONE_CONS, 51),
                         -40) +
            u"CIDADE/UF: "_s + esquerda(cidade, 39));
        p.line(u"\x1bG"_s + u"OBS         : "_s + esquerda(h.OBS, 50) + kNegritoDesliga);
        QString vencimentos = u"VECTO(S)    : "_s;
        for (const ParcelaTitulo &par : parcelasPedido(ctx, true))
            vencimentos +=
                reais(par.VR_PAR) + u" "_s + esquerda(par.DT_VECTO.toString(u"dd/MM/yyyy"_s), 11);
        vencimentos += u" CXA/PAL: "_s + esquerda(h.CXAPAL, 100);
        if (vencimentos.size() > 130) {
            p.line(vencimentos.left(130));
            p.line(vencimentos.mid(130));
        } else {
            p.line(vencimentos);
        }
        p.line(u"VALOR TOTAL : R$ "_s + esquerda(reais(d.vrPed), 16) + u"DEVOL.: R$ "_s +
               esquerda(reais(devCabecalho), 10) + u"   VEND: "_s + vendedor(ctx, d).left(68));
        p.line(kRegraLarga);
        p.line(u"SET CODIGO      QTDADE. UNID.  ENCAIX.    FATOR DESCRICAO       "_s
               u"                                 DESCONTO       VR.UNIT.      TOTAL"_s);
        p.line(kRegraLarga);
    };

    for (int via = 1; via <= r.copias; ++via) {
        pagina = 1;
        double peso = 0;
        for (int n = 0; n < r.linhasAntes; ++n)
            p.line();
        cabecalho();
        int contaLinhas = 0;
        int naPagina = 0;
        int capacidade = 0; // an order without lines gets no fill lines
        for (const Linha20 &l : linhas) {
            ++contaLinhas;
            ++naPagina;
            if (pagina == 1)
                capacidade = r.itensPagina;
            // QTD_ITEM_NPAGINA 0 leaves no room on page 1: every line goes on a page of its own.
            if (naPagina > capacidade) {
                p.line(u"\f"_s);
                ++pagina;
                cabecalho();
                capacidade = r.itensPagina + r.saltoQuebra;
                naPagina = 1;
                contaLinhas = 1;
            }
            const ItemTexto &i = l.item;
            QString caixas, fator;
            embalagens(i, r.doProduto, sp, caixas, fator);
            p.line(esquerda(i.setor, 3) + u" "_s + direita(i.codProd, 6) + u" "_s +
                   direita(quantidade20(i, r.mascara), 12) + u" "_s + direita(i.unidade, 5) +
                   u" "_s + direita(caixas, 8) + u" "_s + direita(fator, 8) + u" "_s +
                   esquerda(i.descricao, 48) + u" "_s +
                   esquerda(FormatoNumero(l.descIt, 6, 0) + u" %"_s, 12) + u" "_s +
                   direita(FormatoFixo(l.unitAj, 8, 2), 10) + u" "_s +
                   direita(FormatoFixo(l.totalAj, 8, 2), 10));
            peso += pesoItem(i);
        }
        const double liquido = pesoLiquidoPedido(ctx);
        for (int n = contaLinhas; n < capacidade; ++n)
            p.line();
        p.line(linhaQtdItens(static_cast<int>(linhas.size()), liquido));

        p.line(u"Recebi as mercadorias em : ___________________________  Valor total"_s +
               dinheiro(d.vrPed));
        p.line(esquerda(r.mensagem, 40));
        p.line(u" "_s);
        // This layout prints the collection texts whatever the customer's FLAG.
        d.flag.clear();
        leCobranca(ctx, d);
        p.line(u"--------------------------    "_s + esquerda(d.txtCobEmp, 23));
        linhaAssinatura(p, u"Nome legivel  "_s, ctx, d, r.margem, peso);
        if (avancoFinal)
            p.line(u"\f"_s);
    }
    return p;
}

void ImprimePedidoModelo20(const ContextoImpressaoPedido &ctx)
{
    // The bonus order of another order prints nothing: not even an empty file.
    if (!bonificacaoDoPedido(ctx) || semVias(ctx))
        return;
    ImprimeLayoutTexto(ctx, LayoutPedido20);
}

} // namespace tarvo::sales
