#include "invoicing/nota_digitada_preenchimento.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/item_tax_situation.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_participante.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

RecusaNf recusa(const QString &texto)
{
    return RecusaNf{texto, QLatin1Char('I')};
}

// The product's own PIS, COFINS and IPI columns, read with the row.
struct FiscalProduto {
    double aliqPis = 0, aliqCofins = 0;
    QString cstPis, cstCofins;
    QString cstIpi, codEnquadIpi, tipoInfFisc;
    double ipi = 0;
};

const QString kColunasProduto =
    u"SELECT COD_PROD, CODBARRAS, DESCRICAO, VR_VENDA, VR_COMPRA, COALESCE(ALIQ_PIS, 0),"
    " COALESCE(ALIQ_COFINS, 0), COALESCE(CST_PIS, '00'), COALESCE(CST_COFINS, '00'), CST_IPI,"
    " IPI, COD_ENQUAD_IPI, TIPO_INF_FISC FROM CE_PRODUTOS WHERE COD_EMP = ?"_s;

std::optional<ProdutoLinhaNota> leProduto(db::Database &db, int empresa, const QString &produto,
                                          FiscalProduto *fiscal)
{
    const QString codigo = produto.trimmed();
    if (codigo.isEmpty())
        return std::nullopt;
    QSqlQuery q = db.exec(kColunasProduto + u" AND CODBARRAS = ?"_s, {empresa, codigo});
    bool achou = q.next();
    bool numero = false;
    const int codProd = codigo.toInt(&numero);
    if (!achou && numero) {
        q = db.exec(kColunasProduto + u" AND COD_PROD = ?"_s, {empresa, codProd});
        achou = q.next();
    }
    if (!achou)
        return std::nullopt;
    ProdutoLinhaNota p;
    p.codProd = q.value(0).toInt();
    // A product without a bar code keeps its own code on the line.
    p.codBarras = q.value(1).toString().trimmed();
    if (p.codBarras.isEmpty())
        p.codBarras = QString::number(p.codProd);
    p.descricao = q.value(2).toString().trimmed();
    p.vrVenda = q.value(3).toDouble();
    p.vrCompra = q.value(4).toDouble();
    if (fiscal) {
        fiscal->aliqPis = q.value(5).toDouble();
        fiscal->aliqCofins = q.value(6).toDouble();
        fiscal->cstPis = q.value(7).toString().trimmed();
        fiscal->cstCofins = q.value(8).toString().trimmed();
        fiscal->cstIpi = q.value(9).toString().trimmed();
        fiscal->ipi = q.value(10).toDouble();
        fiscal->codEnquadIpi = q.value(11).toString().trimmed();
        fiscal->tipoInfFisc = q.value(12).toString().trimmed();
    }
    return p;
}

ItemRascunhoNf *linhaDaNota(NotaDigitada &nota, int item)
{
    const auto it = std::find_if(nota.itens.begin(), nota.itens.end(),
                                 [item](const ItemRascunhoNf &i) { return i.item == item; });
    return it == nota.itens.end() ? nullptr : &*it;
}

// The list price of the header's price list; nullopt without a list or a row of the product.
std::optional<double> precoDaLista(db::Database &db, const NotaDigitada &nota, int codProd)
{
    const QString lista = nota.cabecalho.value(u"COD_LSTPRC"_s).toString().trimmed();
    if (lista.isEmpty())
        return std::nullopt;
    QSqlQuery q = db.exec(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ?"
                          " AND COD_LSTPRC = ? AND COD_PROD = ?"_s,
                          {nota.codEmp, lista, codProd});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

void pisCofins(db::Database &db, const NotaDigitada &nota, const TratamentoNota &t,
               const FiscalProduto &fp, int codProd, const QString &uf, RegistroNf &c)
{
    if (t.tribPisCofins == u"N"_s) {
        c.set(u"CST_PIS"_s, t.cstPis).set(u"CST_COFINS"_s, t.cstCofins);
        c.set(u"ALIQ_PIS"_s, 0.0).set(u"ALIQ_COFINS"_s, 0.0);
        return;
    }
    if (t.tribPisCofins != u"S"_s)
        return;
    const bool porFilial = PisCofinsPorFilial(db, nota.codEmp, nota.codDiv) == u"S"_s;
    c.set(u"CST_PIS"_s, fp.cstPis).set(u"ALIQ_PIS"_s, fp.aliqPis);
    c.set(u"CST_COFINS"_s, fp.cstCofins).set(u"ALIQ_COFINS"_s, fp.aliqCofins);
    double aliqPis = 0, aliqCofins = 0;
    QString cstPis, cstCofins;
    ConsultaPisCofinsProdutoUF(db, nota.codEmp, codProd, uf,
                               nota.cabecalho.value(u"CFOP"_s).toString(), aliqPis, aliqCofins,
                               cstPis, cstCofins);
    // A branch with rates of its own keeps the product register's CST 01 and rate.
    if (!(porFilial && fp.cstPis == u"01"_s) && !cstPis.trimmed().isEmpty())
        c.set(u"CST_PIS"_s, cstPis.trimmed()).set(u"ALIQ_PIS"_s, aliqPis);
    if (!(porFilial && fp.cstCofins == u"01"_s) && !cstCofins.trimmed().isEmpty())
        c.set(u"CST_COFINS"_s, cstCofins.trimmed()).set(u"ALIQ_COFINS"_s, aliqCofins);
}

void ipi(db::Database &db, const NotaDigitada &nota, const TratamentoNota &t,
         const FiscalProduto &fp, int codProd, const QString &uf, RegistroNf &c)
{
    if (t.tribIpi != u"S"_s) {
        c.set(u"CST_IPI"_s, u"XX"_s).set(u"PERC_IPI"_s, 0.0);
        return;
    }
    c.set(u"CST_IPI"_s, fp.cstIpi).set(u"PERC_IPI"_s, fp.ipi);
    c.set(u"COD_ENQUAD_IPI"_s, fp.codEnquadIpi);
    if (fp.tipoInfFisc != u"1"_s)
        return;
    IpiProdutoUF linha;
    ConsultaIPIProdutoUF(db, nota.codEmp, codProd, uf, nota.cabecalho.value(u"CFOP"_s).toString(),
                         linha);
    if (linha.cstIpi.trimmed().isEmpty())
        return;
    c.set(u"CST_IPI"_s, linha.cstIpi.trimmed());
    if (!linha.codEnquadIpi.trimmed().isEmpty())
        c.set(u"COD_ENQUAD_IPI"_s, linha.codEnquadIpi.trimmed());
    if (linha.aliqIpi > 0) {
        c.set(u"PERC_IPI"_s, linha.aliqIpi);
    } else if (linha.vlrPautaIpi > 0) {
        c.set(u"PERC_IPI"_s, 0.0).set(u"VLR_PAUTA_IPI"_s, linha.vlrPautaIpi);
        c.set(u"UNID_TRIB"_s, linha.unidTrib).set(u"PROCODBAR_TRIB"_s, linha.procodbarTrib);
        c.set(u"FATOR_QTD_TRIB"_s, linha.fatorQtdTrib);
    }
}

void situacaoTributaria(db::Database &db, const NotaDigitada &nota, const TratamentoNota &t,
                        int codProd, const QString &tipo, const QString &uf, ItemRascunhoNf &linha)
{
    const int codCli = nota.cabecalho.value(u"COD_CLI"_s).toInt();
    const int codTrat = nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt();
    const QString decreto =
        t.incentivoFiscal == u"S"_s
            ? RetornaDecretoIncentivoFiscal(db, nota.codEmp, nota.codDiv, codTrat, codCli, codProd)
            : QString();
    const QString eppMe = tipo == u"C"_s
                              ? db.scalar(u"SELECT EPP_ME FROM TCLIENTES WHERE COD_EMP = ?"
                                          " AND COD_CLI = ?"_s,
                                          {nota.codEmp, codCli})
                                    .toString()
                                    .trimmed()
                              : QString();
    const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result situacao =
        ExecutaSitTribPorProduto(db, nota.codEmp, nota.cabecalho.value(u"CFOP"_s).toInt(), codProd,
                                 nota.codDiv, codTrat, uf, t.redBasCalcFe, eppMe, decreto, tipo);
    AplicaSitTribItemNF(situacao, linha, decreto);
}

} // namespace

std::optional<ProdutoLinhaNota> LeProdutoLinhaNota(db::Database &db, int empresa,
                                                   const QString &produto)
{
    return leProduto(db, empresa, produto, nullptr);
}

std::optional<RecusaNf> PreencheLinhaNota(db::Database &db, NotaDigitada &nota, int item,
                                          ProdutoLinhaNota &produto)
{
    ItemRascunhoNf *linha = linhaDaNota(nota, item);
    if (!linha)
        throw Error(u"Item %1 não encontrado."_s.arg(item));
    RegistroNf &c = linha->campos;
    FiscalProduto fp;
    const std::optional<ProdutoLinhaNota> p =
        leProduto(db, nota.codEmp, c.value(u"PRODUTO"_s).toString(), &fp);
    if (!p)
        return recusa(u"Produto não cadastrado"_s);
    produto = *p;
    const QString cfop = nota.cabecalho.value(u"CFOP"_s).toString().trimmed();
    if (cfop.isEmpty())
        return recusa(u"CFOP deve ser preenchido !"_s);
    const TratamentoNota t =
        LeTratamentoNota(db, nota.codEmp, nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    // The line keeps the product's code, as every invoice line does: the totals, the item
    // writer and the NF-e read it as COD_PROD. Only a treatment marked for fixed-asset credit
    // makes a line without quantity.
    c.set(u"PRODUTO"_s, QString::number(p->codProd)).set(u"VR_DESCONTO"_s, 0.0);
    c.set(u"QTD"_s, t.habCredAtivoImob == u"S"_s ? 0.0 : 1.0);

    const bool fornecedor = nota.cabecalho.value(u"CPG"_s).toInt() == CpgFornecedor;
    const std::optional<double> lista = precoDaLista(db, nota, p->codProd);
    const double precoLista = lista.value_or(0);
    if (precoLista != 0)
        c.set(u"VR_UNIT"_s, precoLista);
    else
        c.set(u"VR_UNIT"_s, fornecedor ? p->vrCompra : p->vrVenda);
    const OperacaoCfop op = LeOperacaoCfop(db, nota.codEmp, cfop);
    if (!op.existe)
        return recusa(u"CFOP não encontrado!"_s);
    if (precoLista == 0)
        c.set(u"VR_UNIT"_s, op.transferencia || fornecedor ? p->vrCompra : p->vrVenda);

    const QString tipo = fornecedor ? u"F"_s : u"C"_s;
    const QString uf =
        LeParticipanteNota(db, nota.codEmp, tipo, nota.cabecalho.value(u"COD_CLI"_s).toInt()).uf;
    pisCofins(db, nota, t, fp, p->codProd, uf, c);
    ipi(db, nota, t, fp, p->codProd, uf, c);
    situacaoTributaria(db, nota, t, p->codProd, tipo, uf, *linha);
    if (t.habCredAtivoImob == u"S"_s)
        c.set(u"DESC_PROD_CRED_ICMS"_s, p->descricao.toUpper());
    return std::nullopt;
}

void AplicaTributosLinhaNota(db::Database &db, NotaDigitada &nota, int item, int codProd)
{
    ItemRascunhoNf *linha = linhaDaNota(nota, item);
    if (!linha)
        throw Error(u"Item %1 não encontrado."_s.arg(item));
    FiscalProduto fp;
    QSqlQuery q = db.exec(kColunasProduto + u" AND COD_PROD = ?"_s, {nota.codEmp, codProd});
    if (!q.next())
        throw Error(u"Produto %1 não cadastrado"_s.arg(codProd));
    fp.aliqPis = q.value(5).toDouble();
    fp.aliqCofins = q.value(6).toDouble();
    fp.cstPis = q.value(7).toString().trimmed();
    fp.cstCofins = q.value(8).toString().trimmed();
    fp.cstIpi = q.value(9).toString().trimmed();
    fp.ipi = q.value(10).toDouble();
    fp.codEnquadIpi = q.value(11).toString().trimmed();
    fp.tipoInfFisc = q.value(12).toString().trimmed();
    const TratamentoNota t =
        LeTratamentoNota(db, nota.codEmp, nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    const QString tipo =
        nota.cabecalho.value(u"CPG"_s).toInt() == CpgFornecedor ? u"F"_s : u"C"_s;
    const QString uf =
        LeParticipanteNota(db, nota.codEmp, tipo, nota.cabecalho.value(u"COD_CLI"_s).toInt()).uf;
    RegistroNf &c = linha->campos;
    ipi(db, nota, t, fp, codProd, uf, c);
    pisCofins(db, nota, t, fp, codProd, uf, c);
    situacaoTributaria(db, nota, t, codProd, tipo, uf, *linha);
}

QHash<QString, ProdutoLinhaNota> ProdutosLinhasNota(db::Database &db, const NotaDigitada &nota)
{
    QSet<QString> codigos;
    for (const ItemRascunhoNf &i : nota.itens) {
        const QString codigo = i.campos.value(u"PRODUTO"_s).toString().trimmed();
        if (!codigo.isEmpty())
            codigos.insert(codigo);
    }
    QHash<QString, ProdutoLinhaNota> produtos;
    if (codigos.isEmpty())
        return produtos;
    // A keyed invoice has a few dozen lines at most: one statement over the company's products
    // that carry one of its codes, as a bar code or as a product code.
    QStringList marcas, marcasCodigo;
    QVariantList valores{nota.codEmp}, codigosProduto;
    for (const QString &codigo : codigos) {
        marcas << u"?"_s;
        valores << codigo;
        bool numero = false;
        const int cod = codigo.toInt(&numero);
        if (numero) {
            marcasCodigo << u"?"_s;
            codigosProduto << cod;
        }
    }
    QString sql = u"SELECT CODBARRAS, COD_PROD, DESCRICAO FROM CE_PRODUTOS"
                  " WHERE COD_EMP = ? AND (CODBARRAS IN (%1)"_s.arg(marcas.join(u','));
    if (!marcasCodigo.isEmpty())
        sql += u" OR COD_PROD IN (%1)"_s.arg(marcasCodigo.join(u','));
    QSqlQuery q = db.exec(sql + u")"_s, valores + codigosProduto);
    QHash<QString, ProdutoLinhaNota> porCodigo;
    while (q.next()) {
        ProdutoLinhaNota p;
        p.codProd = q.value(1).toInt();
        p.codBarras = q.value(0).toString().trimmed();
        p.descricao = q.value(2).toString().trimmed();
        if (codigos.contains(p.codBarras))
            produtos.insert(p.codBarras, p);
        porCodigo.insert(QString::number(p.codProd), p);
    }
    // The bar code wins, as the line's own lookup does.
    for (const QString &codigo : codigos)
        if (!produtos.contains(codigo) && porCodigo.contains(codigo))
            produtos.insert(codigo, porCodigo.value(codigo));
    return produtos;
}

bool ExcluiLinhaNota(NotaDigitada &nota, int item)
{
    const auto it = std::find_if(nota.itens.begin(), nota.itens.end(),
                                 [item](const ItemRascunhoNf &i) { return i.item == item; });
    if (it == nota.itens.end())
        return false;
    nota.itens.erase(it);
    nota.declaracoesImportacao.erase(item);
    nota.adicoes.erase(item);
    nota.exportacaoItens.erase(item);
    nota.DescontosPedido.erase(item);
    ++nota.LinhasLivres;
    nota.ItensAlterados = true;
    return true;
}

void RetiraLinhasVaziasNota(NotaDigitada &nota)
{
    const auto vazio = [](const ItemRascunhoNf &i) {
        return i.campos.value(u"PRODUTO"_s).toString().trimmed().isEmpty() &&
               i.campos.value(u"DESC_PROD_CRED_ICMS"_s).toString().trimmed().isEmpty();
    };
    QList<int> vazias;
    for (const ItemRascunhoNf &i : nota.itens)
        if (vazio(i))
            vazias << i.item;
    for (int item : vazias)
        ExcluiLinhaNota(nota, item);
}

std::optional<RecusaNf> RecusaTrocaListaPreco(const NotaDigitada &nota)
{
    if (nota.itens.empty())
        return std::nullopt;
    return RecusaNf{u"Não é possível alterar o código da lista de preço\rpois já existem itens "
                    "relacionados a esta lista de preço."_s,
                    QLatin1Char('I')};
}

} // namespace tarvo::invoicing
