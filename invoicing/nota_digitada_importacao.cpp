#include "invoicing/nota_digitada_importacao.h"

#include "framework/app/address_lookups.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/value_slices.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/nota_digitada_referencias.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/tax_transparency.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

RecusaNf recusa(const QString &texto)
{
    return RecusaNf{texto, QLatin1Char('I')};
}

ResultadoVinculoPedido recusado(const QString &texto, bool fechaPainel)
{
    ResultadoVinculoPedido r;
    r.recusa = recusa(texto);
    r.fechaPainel = fechaPainel;
    return r;
}

// The order's header, read for the current company and the invoice's party; empty when the
// order is another customer's.
struct CabecalhoPedido {
    bool existe = false;
    QVariant cpg, volume;
    double despAcess = 0, vlrFrete = 0;
    int tipoCalcFrete = 0;
};

// A product of an order line, found by its code and then by its bar code.
struct ProdutoPedido {
    int codProd = 0;
    QString descricao, setorAbrev;
    int classe = 0;
};

struct LinhaPedido {
    int item = 0;
    QString codProd;
    double qtd = 0, vrUnit = 0, desconto = 0, percPmc = 0;
};

QHash<QString, ProdutoPedido> produtosDoPedido(db::Database &db, int empresa,
                                               const QStringList &codigos)
{
    QList<int> numeros;
    for (const QString &c : codigos) {
        bool ok = false;
        const int n = c.toInt(&ok);
        if (ok && !numeros.contains(n))
            numeros << n;
    }
    const QString colunas =
        u"SELECT P.COD_PROD, P.CODBARRAS, P.DESCRICAO, P.CLASSE, S.SETOR_ABREV FROM CE_PRODUTOS P"
        " LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET"
        " WHERE P.COD_EMP = ? AND "_s;
    QHash<QString, ProdutoPedido> porCodigo, porBarras;
    const auto le = [](QSqlQuery &q) {
        ProdutoPedido p;
        p.codProd = q.value(0).toInt();
        p.descricao = aparado(q.value(2));
        p.classe = q.value(3).toInt();
        p.setorAbrev = aparado(q.value(4));
        return p;
    };
    db::forEachSlice(numeros, [&](const QString &marcas, const QVariantList &valores) {
        QSqlQuery q = db.exec(colunas + u"P.COD_PROD IN ("_s + marcas + u")"_s,
                              QVariantList{empresa} + valores);
        while (q.next())
            porCodigo.insert(QString::number(q.value(0).toInt()), le(q));
    });
    QStringList semCodigo;
    for (const QString &c : codigos)
        if (!porCodigo.contains(c) && !semCodigo.contains(c))
            semCodigo << c;
    db::forEachSlice(semCodigo, [&](const QString &marcas, const QVariantList &valores) {
        QSqlQuery q = db.exec(colunas + u"P.CODBARRAS IN ("_s + marcas + u")"_s,
                              QVariantList{empresa} + valores);
        while (q.next())
            porBarras.insert(aparado(q.value(1)), le(q));
    });
    for (auto it = porBarras.cbegin(); it != porBarras.cend(); ++it)
        if (!porCodigo.contains(it.key()))
            porCodigo.insert(it.key(), it.value());
    return porCodigo;
}

// The order's sale lines not cancelled, in the invoice's line order (TIPO_ORD_ITENS_NFE).
std::vector<LinhaPedido> linhasDoPedido(db::Database &db, int empresa, int pedido, int ordem,
                                        QHash<QString, ProdutoPedido> &produtos)
{
    QSqlQuery q = db.exec(u"SELECT ITEM, COD_PROD, QTD, VR_UNIT, DESCONTO, PERC_PMC FROM"
                          " PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND"
                          " COALESCE(CANCELADO, 'N') <> 'S' AND TIPO_OPER = 'VDA' ORDER BY ITEM"_s,
                          {empresa, pedido});
    std::vector<LinhaPedido> linhas;
    QStringList codigos;
    while (q.next()) {
        LinhaPedido l;
        l.item = q.value(0).toInt();
        l.codProd = aparado(q.value(1));
        l.qtd = q.value(2).toDouble();
        l.vrUnit = q.value(3).toDouble();
        l.desconto = q.value(4).toDouble();
        l.percPmc = q.value(5).toDouble();
        linhas.push_back(l);
        codigos << l.codProd;
    }
    produtos = produtosDoPedido(db, empresa, codigos);
    const auto chave = [&produtos, ordem](const LinhaPedido &l) {
        const ProdutoPedido p = produtos.value(l.codProd);
        switch (ordem) {
        case 0:
            return std::make_tuple(p.setorAbrev, 0, p.descricao, 0);
        case 1:
            return std::make_tuple(QString(), p.classe, p.descricao, 0);
        case 2:
            return std::make_tuple(QString(), 0, QString(), l.item);
        case 3:
            return std::make_tuple(QString(), 0, p.descricao, 0);
        default:
            return std::make_tuple(QString(), 0, QString(), 0);
        }
    };
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&chave](const LinhaPedido &a, const LinhaPedido &b) {
                         return chave(a) < chave(b);
                     });
    return linhas;
}

CabecalhoPedido cabecalhoDoPedido(db::Database &db, const NotaDigitada &nota, int pedido)
{
    QSqlQuery q = db.exec(u"SELECT COALESCE(P.COD_PAGTO, C.CPG), P.VOLUME, P.DESP_ACESS,"
                          " P.TIPO_CALC_FRETE, P.VLR_FRETE FROM PV_PEDIDO P"
                          " JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                          " WHERE P.COD_EMP = ? AND P.COD_PED = ? AND P.COD_CLI = ?"_s,
                          {nota.codEmp, pedido, nota.cabecalho.value(u"COD_CLI"_s).toInt()});
    CabecalhoPedido c;
    if (!q.next())
        return c;
    c.existe = true;
    c.cpg = q.value(0);
    c.volume = q.value(1);
    c.despAcess = q.value(2).toDouble();
    c.tipoCalcFrete = q.value(3).toInt();
    c.vlrFrete = q.value(4).toDouble();
    return c;
}

bool mesmoVendedor(db::Database &db, const NotaDigitada &nota, int pedido)
{
    if (nota.pedidos.empty())
        return true;
    const QVariant anterior = db.scalar(u"SELECT COD_VEND FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                        " COD_PED = ?"_s,
                                        {nota.codEmp, nota.pedidos.back().value(u"COD_PED"_s)});
    const QVariant novo = db.scalar(u"SELECT COD_VEND FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                    " COD_PED = ?"_s,
                                    {nota.codEmp, pedido});
    return !anterior.isNull() && !novo.isNull() && anterior.toInt() == novo.toInt();
}

bool parcelaLiquidada(db::Database &db, int empresa, int pedido)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_TITULO T JOIN CR_PARCELAS P ON"
                     " P.COD_EMP = T.COD_EMP AND P.COD_DIV = T.COD_DIV AND P.TITULO = T.TITULO"
                     " AND P.TIPO = T.TIPO AND P.SERIE = T.SERIE WHERE T.COD_EMP = ? AND"
                     " T.TIPO = 'PD' AND T.TITULO = ? AND (P.DT_PAGTO IS NOT NULL OR"
                     " P.BOLID IS NOT NULL)"_s,
                     {empresa, pedido})
               .toInt() > 0;
}

struct Importacao {
    db::Database &db;
    NotaDigitada &nota;
    int pedido;
    ModoIntegracaoPedido modo;
    std::optional<FatorCopiaPedido> fator;
};

void importaLinha(const Importacao &im, const LinhaPedido &l, const ProdutoPedido *produto,
                  int item, const QString &tipoForm, const ParametrosNotaFiscal &par,
                  const ParametrosLeiTransparencia &lei, const TratamentoNota &t,
                  const QString &uf, std::optional<double> percDescTotal)
{
    NotaDigitada &nota = im.nota;
    const QString tipo = im.fator ? im.fator->tipo : QString();
    const double f = im.fator ? im.fator->fator : 1.0;
    ItemRascunhoNf linha;
    linha.item = item;
    RegistroNf &c = linha.campos;
    double qtd = l.qtd;
    if (tipo == u"Q"_s)
        qtd = ArredondaValor(qtd * f, 2);
    double vrUnit = l.desconto > 0 && par.APLI_DESC_NF == 1 ? l.vrUnit - l.desconto : l.vrUnit;
    double desconto =
        l.desconto > 0 && par.APLI_DESC_NF == 0 ? ArredondaValor(l.desconto * l.qtd, 2) : 0.0;
    if (tipo == u"V"_s) {
        vrUnit = ArredondaValor(vrUnit * f, 2);
        desconto = ArredondaValor(desconto * f, 2);
    }
    c.set(u"COD_LANC"_s, 0)
        .set(u"PRODUTO"_s, produto ? QString::number(produto->codProd) : l.codProd)
        .set(u"QTD"_s, qtd)
        .set(u"VR_UNIT"_s, vrUnit)
        .set(u"VR_DESCONTO"_s, desconto)
        .set(u"VR_TOTAL"_s, ArredondaValor(qtd * vrUnit - desconto, 2));
    if (tipoForm == u"8"_s && l.percPmc > 0)
        c.set(u"PERC_PMC"_s, l.percPmc);
    if (im.modo == ModoIntegracaoPedido::Total)
        c.set(u"PEDIDO"_s, im.pedido);
    // A medicine distributor's line carries the order line's lots.
    if (tipoForm == u"8"_s)
        CarregaLotesMedicamentoPedido(im.db, nota.codEmp, im.pedido, l.item, linha);
    nota.itens.push_back(std::move(linha));
    nota.ItensAlterados = true;
    if (produto) {
        AplicaTributosLinhaNota(im.db, nota, item, produto->codProd);
        CalculaTributosLeiTransparencia(im.db, nota, nota.itens.back().campos, uf,
                                        t.leiTransparencia, lei);
    }
    if (percDescTotal && im.modo != ModoIntegracaoPedido::DevolucaoTotal)
        nota.DescontosPedido[item] = *percDescTotal;
    --nota.LinhasLivres;
}

// The order's lines after the invoice's, then its link row.
void importaItens(const Importacao &im, const ParametrosNotaFiscal &par)
{
    NotaDigitada &nota = im.nota;
    int proximo = nota.itens.empty() ? 1 : nota.itens.back().item + 1;
    QHash<QString, ProdutoPedido> produtos;
    const std::vector<LinhaPedido> linhas =
        linhasDoPedido(im.db, nota.codEmp, im.pedido, par.TIPO_ORD_ITENS_NFE, produtos);
    if (ConfirmacaoSistema(u"Incluir itens ?"_s, u"S"_s)) {
        QSqlQuery d = im.db.exec(u"SELECT TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL FROM PV_PEDIDO"
                                 " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                                 {nota.codEmp, im.pedido});
        std::optional<double> percDescTotal;
        if (d.next() && d.value(0).toInt() == 1)
            percDescTotal = d.value(1).toDouble();
        const QString tipoForm =
            aparado(im.db.scalar(u"SELECT TIPOFORMPED FROM VD_PARAMETRO"_s));
        const ParametrosLeiTransparencia lei =
            LeParametrosLeiTransparencia(im.db, nota.codEmp, nota.codDiv);
        const TratamentoNota t =
            LeTratamentoNota(im.db, nota.codEmp, nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
        const QString tipoParticipante =
            nota.cabecalho.value(u"CPG"_s).toInt() == CpgFornecedor ? u"F"_s : u"C"_s;
        const QString uf = LeParticipanteNota(im.db, nota.codEmp, tipoParticipante,
                                              nota.cabecalho.value(u"COD_CLI"_s).toInt())
                               .uf;
        for (const LinhaPedido &l : linhas) {
            const auto p = produtos.constFind(l.codProd);
            importaLinha(im, l, p == produtos.constEnd() ? nullptr : &*p, proximo++, tipoForm,
                         par, lei, t, uf, percDescTotal);
        }
    }
    if (im.modo == ModoIntegracaoPedido::Total)
        nota.pedidos.push_back(RegistroNf(u"NF_PEDIDO"_s).set(u"COD_PED"_s, im.pedido));
    else if (im.modo == ModoIntegracaoPedido::DevolucaoTotal)
        nota.devolucoesTotais.push_back(
            RegistroNf(u"NF_DEV_TOTAL_PEDNF"_s).set(u"COD_PED"_s, im.pedido));
}

// The header from the order (an empty one for another customer's), the form's room and the
// lines.
ResultadoVinculoPedido carregaCabecalho(const Importacao &im, const CabecalhoPedido &o,
                                        const QVariant &cpg)
{
    NotaDigitada &nota = im.nota;
    RegistroNf &h = nota.cabecalho;
    const ParametrosNotaFiscal par = ParametrosNotaFiscal::le(im.db, nota.codEmp);
    h.set(u"CPG"_s, cpg);
    if (par.CALC_QTDVOLUME_PED != u"S"_s)
        h.set(u"QTD"_s, aparado(o.volume).isEmpty() ? QVariant() : QVariant(aparado(o.volume)));
    h.set(u"DESP_ACESSOR"_s,
          o.despAcess > 0 ? h.value(u"DESP_ACESSOR"_s).toDouble() + o.despAcess : 0.0);
    h.set(u"TIPO_CALC_FRETE"_s, o.tipoCalcFrete);
    if (o.tipoCalcFrete == 0)
        h.set(u"VR_FRETE"_s, o.vlrFrete > 0 ? o.vlrFrete : 0.0);
    ResultadoVinculoPedido r;
    r.fechaPainel = true;
    const int linhas = im.db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND"
                                    " COD_PED = ? AND TIPO_OPER = 'VDA'"_s,
                                    {nota.codEmp, im.pedido})
                           .toInt();
    if (nota.ImpVariosFormularios != u"S"_s && linhas > nota.LinhasLivres) {
        r.recusa = recusa(u"NF não suporta este pedido de venda, quantidade de itens superior ao"
                          " parâmento permitido !"_s);
    } else {
        importaItens(im, par);
        r.vinculado = true;
    }
    ++nota.QtdPedidosVinculados;
    nota.PedidosVinculados << im.pedido;
    return r;
}

// The invoice that billed the returned order, for the remarks.
void anotaNotaDevolvida(db::Database &db, NotaDigitada &nota, int pedido)
{
    // Each link's invoice by its key (see ValorDaNotaDoVinculo), the first in the links' order.
    const QVariant nf =
        db.scalar(u"SELECT "_s + ValorDaNotaDoVinculo(db, u"P"_s, u"COD_DIV"_s, u"L.NF"_s) +
                      u" FROM NF_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED = ? AND "_s +
                      ValorDaNotaDoVinculo(db, u"P"_s, u"COD_DIV"_s, u"1"_s) +
                      u" IS NOT NULL ORDER BY P.COD_LANC LIMIT 1"_s,
                  {nota.codEmp, pedido});
    if (nf.isNull())
        return;
    nota.cabecalho.set(u"OBS"_s, nota.cabecalho.value(u"OBS"_s).toString() +
                                     u" Devolução referente a NF: "_s + nf.toString());
}

} // namespace

std::optional<FatorCopiaPedido> RetornaFatorCopiaPedido(db::Database &db, int empresa)
{
    try {
        QString id;
        app::RetornaIdAutenticacaoCliente(db, empresa, id);
        QSqlQuery q = db.exec(u"SELECT TIPO, VR FROM NF_FP WHERE ID = ?"_s, {id});
        if (!q.next())
            return std::nullopt;
        return FatorCopiaPedido{aparado(q.value(0)), q.value(1).toDouble() / 100.0};
    } catch (const Error &) {
        return std::nullopt;
    }
}

std::optional<RecusaNf> ValidaPedidoVendaVinculo(db::Database &db, const NotaDigitada &nota,
                                                 int pedido, ModoIntegracaoPedido modo)
{
    const int achado = db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                 " COD_PED = ? AND SITUACAO = 'F'"_s,
                                 {nota.codEmp, pedido})
                           .toInt();
    if (achado == 0)
        return recusa(u"Pedido de venda não encontrado, não faturado ou cancelado"_s);
    if (modo == ModoIntegracaoPedido::Total &&
        db.scalar(u"SELECT COUNT(*) FROM NF_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED = ? AND "_s +
                      NotaVivaDoVinculo(db, u"P"_s, u"COD_DIV"_s),
                  {nota.codEmp, pedido})
                .toInt() > 0)
        return recusa(u"Pedido de Venda já vinculado a uma NF emitida!"_s);
    if (modo == ModoIntegracaoPedido::DevolucaoTotal &&
        aparado(db.scalar(u"SELECT HAB_DEV_TOTAL_NF FROM TCFO WHERE COD_EMP = ? AND"
                          " COD_FISCAL = ?"_s,
                          {nota.codEmp, aparado(nota.cabecalho.value(u"CFOP"_s))})) == u"N"_s)
        return recusa(u"Parametrização de CFO não indica processo integrado para Devolução Total"
                      " de pedido!"_s);
    for (const RegistroNf &d : nota.devolucoesTotais)
        if (d.value(u"COD_PED"_s).toInt() == pedido)
            return recusa(u"Pedido de devolução já vinculado ao lançamento!"_s);
    return std::nullopt;
}

bool ValidaCupomFiscalPedido(db::Database &db, const NotaDigitada &nota, int pedido)
{
    const int cupom = db.scalar(u"SELECT COUNT(*) FROM NF_CFOP WHERE CFOP = ? AND TIPO = '1' AND"
                                " VALIDA_CFOP = 'S'"_s,
                                {aparado(nota.cabecalho.value(u"CFOP"_s))})
                          .toInt();
    if (cupom == 0)
        return false;
    QSqlQuery q = db.exec(u"SELECT A.CHV_CFE, A.CNPJ_CPF FROM PV_PEDIDO P JOIN"
                          " PV_PEDIDO_AUX_CUPOM A ON A.COD_EMP = P.COD_EMP AND A.COD_PED = P.COD_PED"
                          " WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
                          {nota.codEmp, pedido});
    if (!q.next())
        return false;
    if (!aparado(q.value(0)).isEmpty())
        return true;
    const QString tipo = nota.TipoParticipante == u"F"_s ? u"F"_s : u"C"_s;
    const QString documento =
        LeParticipanteNota(db, nota.codEmp, tipo, nota.cabecalho.value(u"COD_CLI"_s).toInt())
            .cnpj.trimmed();
    return documento.isEmpty() || aparado(q.value(1)) == documento;
}

ResultadoVinculoPedido VinculaPedidoVenda(db::Database &db, NotaDigitada &nota, int pedido,
                                          ModoIntegracaoPedido modo, const QString &textoFator)
{
    Importacao im{db, nota, pedido, modo, std::nullopt};
    if (modo == ModoIntegracaoPedido::Copia) {
        im.fator = RetornaFatorCopiaPedido(db, nota.codEmp);
        if (im.fator) {
            std::optional<double> f;
            try {
                f = TextoParaValor(textoFator.trimmed());
            } catch (const Error &) {
            }
            if (!f || *f < 0 || *f > 1) {
                ResultadoVinculoPedido r = recusado(u"Percentual fora do aceito."_s, false);
                r.focoFator = true;
                return r;
            }
            // A factor of 0 copies the order as it is.
            im.fator->fator = *f > 0 ? *f : 1.0;
        }
    }
    if (const std::optional<RecusaNf> r = ValidaPedidoVendaVinculo(db, nota, pedido, modo)) {
        ResultadoVinculoPedido out;
        out.recusa = r;
        return out;
    }
    if (!nota.EmInclusao) {
        ResultadoVinculoPedido out;
        out.fechaPainel = true;
        return out;
    }
    std::erase_if(nota.itens, [](const ItemRascunhoNf &i) {
        return aparado(i.campos.value(u"PRODUTO"_s)).isEmpty();
    });
    // Every line of the order needs its tax line under the treatment's CFOP and the order
    // customer's state; the check shows its own message.
    const QString cfopTratamento =
        LeTratamentoNota(db, nota.codEmp, nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt())
            .codFiscal;
    QSqlQuery linhas = db.exec(u"SELECT I.COD_PROD, C.UF FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON"
                               " P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED JOIN TCLIENTES C"
                               " ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                               " WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s,
                               {nota.codEmp, pedido});
    QList<QPair<QString, QString>> codigosUf;
    QStringList codigos;
    while (linhas.next()) {
        codigosUf.append({aparado(linhas.value(0)), aparado(linhas.value(1))});
        codigos << codigosUf.back().first;
    }
    const QHash<QString, ProdutoPedido> produtos = produtosDoPedido(db, nota.codEmp, codigos);
    for (const QPair<QString, QString> &l : codigosUf) {
        const auto p = produtos.constFind(l.first);
        const QString produto = p == produtos.constEnd() ? l.first : QString::number(p->codProd);
        if (!ValidaLinhaTributariaItemNF(db, nota.codEmp, cfopTratamento, produto, l.second))
            return {};
    }

    RegistroNf &h = nota.cabecalho;
    if (modo == ModoIntegracaoPedido::Total) {
        const QString hab = aparado(db.scalar(u"SELECT M.HAB_FINANCEIRO FROM PV_PEDIDO P JOIN"
                                              " VD_TIPOMOVTO M ON M.COD_EMP = P.COD_EMP AND"
                                              " M.COD_TIPO_OP = P.TIPO_MOVTO WHERE P.COD_EMP = ?"
                                              " AND P.COD_PED = ?"_s,
                                              {nota.codEmp, pedido}));
        const bool financeiro = hab != u"N"_s;
        h.set(u"RECEBER"_s, financeiro ? u"S"_s : u"N"_s);
        nota.TipoIntegracaoPedido = financeiro ? u"T"_s : u"C"_s;
    } else {
        h.set(u"RECEBER"_s, u"N"_s);
        nota.TipoIntegracaoPedido = u"C"_s;
    }
    if (aparado(h.value(u"RECEBER"_s)) == u"S"_s && parcelaLiquidada(db, nota.codEmp, pedido))
        return recusado(u"Pedido de Venda com parcela liquidada ou boleto emitido !\n"
                        "Impossível vincular pedido de venda !"_s,
                        true);
    for (const RegistroNf &p : nota.pedidos)
        if (p.value(u"COD_PED"_s).toInt() == pedido)
            return recusado(u"Pedido de venda já vinculado a esta N.F. ! Vínculo não permitido !"_s,
                            true);

    const CabecalhoPedido o = cabecalhoDoPedido(db, nota, pedido);
    if (!o.existe) {
        const bool aceito =
            nota.TipoIntegracaoPedido == u"T"_s
                ? ValidaCupomFiscalPedido(db, nota, pedido)
                : ConfirmacaoSistema(u"Pedido de venda não é válido para este cliente. Deseja"
                                     " realmente efetuar o vínculo do pedido de venda?"_s,
                                     u"N"_s);
        if (!aceito)
            return recusado(u"Pedido de venda inválido para este cliente"_s, true);
        h.set(u"RECEBER"_s, u"N"_s);
        return carregaCabecalho(im, o, h.value(u"CPG"_s));
    }
    if (!mesmoVendedor(db, nota, pedido))
        return recusado(u"Permitido vincular apenas pedidos de um mesmo vendedor!"_s, false);
    if (modo == ModoIntegracaoPedido::DevolucaoTotal)
        anotaNotaDevolvida(db, nota, pedido);
    return carregaCabecalho(im, o, o.cpg);
}

double DescontoPedidoNota(const NotaDigitada &nota)
{
    double total = 0;
    for (const ItemRascunhoNf &i : nota.itens) {
        const auto d = nota.DescontosPedido.find(i.item);
        if (d != nota.DescontosPedido.end())
            total += ArredondaValor(i.campos.value(u"VR_TOTAL"_s).toDouble() * d->second / 100.0, 2);
    }
    return total;
}

} // namespace tarvo::invoicing
