#include "sales/movimento_interno.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/report/raw_print.h"
#include "framework/report/text_print.h"
#include "payables/numero_titulo_pagar.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "sales/auditoria_pedido_lote.h"
#include "sales/escritores_pedido.h"
#include "sales/numeracao_pedido.h"
#include "sales/parametros_venda.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <vector>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Display fields of the header buffer that the movement never stores.
const QStringList kCabecalhoExibicao = {
    u"NOME_CLI"_s, u"NOME_VEND"_s,    u"DESC_SIT"_s,          u"CIDADE"_s,
    u"BAIRRO"_s,   u"RAZAO_SOCIAL"_s, u"APELIDO_TIPO_MOVTO"_s};

// A failed step, carrying the text the user sees.
struct Falha {
    QString texto;
};

double cents(double v)
{
    return ArredondaValor(v, 2);
}

QString comDetalhe(const QString &texto, const QString &erro)
{
    return texto + u"\rMsg: "_s + erro + u"\rClasse: Error"_s;
}

// Runs one write; its failure becomes the step's message.
template <class F> void passo(const QString &mensagem, bool detalhe, F &&f)
{
    try {
        f();
    } catch (const Falha &) {
        throw;
    } catch (const Error &e) {
        // A lost race goes up as it is: the movement starts over instead of failing.
        if (db::isTransientConflict(e))
            throw;
        throw Falha{detalhe ? comDetalhe(mensagem, e.message()) : mensagem};
    } catch (const std::exception &e) {
        throw Falha{detalhe ? comDetalhe(mensagem, QString::fromUtf8(e.what())) : mensagem};
    }
}

// The buffer's value as stored: dates alone, decimals at 3 places, the rest as it is.
QVariant valorGravado(const db::Field &f)
{
    switch (f.DataType()) {
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        return QDateTime(f.AsDateTime().date(), QTime(0, 0));
    case db::FieldType::Float:
    case db::FieldType::Numeric:
        return ArredondaValor(f.AsFloat(), 3);
    default:
        return f.Value();
    }
}

struct Colunas {
    QStringList nomes;
    QVariantList valores;
    void define(const QString &nome, const QVariant &valor)
    {
        const qsizetype i = nomes.indexOf(nome);
        if (i >= 0)
            valores[i] = valor;
        else {
            nomes << nome;
            valores << valor;
        }
    }
};

// Every stored field of the current record that has a value and a column in the table.
Colunas camposGravaveis(const db::Dataset &ds, const QString &tabela, const QStringList &fora)
{
    const db::TableDef *t = db::findTable(tabela);
    Colunas c;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const db::Field &f = ds.Fields(i);
        const QString nome = f.FieldName().toUpper();
        if (f.Calculated() || f.IsNull() || fora.contains(nome) || !t || !t->column(nome))
            continue;
        c.define(nome, valorGravado(f));
    }
    return c;
}

void insere(db::Database &db, const QString &tabela, const Colunas &c)
{
    const QStringList marcas(c.nomes.size(), u"?"_s);
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, c.nomes.join(u", "_s),
                                                     marcas.join(u", "_s)),
            c.valores);
}

struct Totais {
    double valor = 0;
    double custo = 0;
    double desconto = 0;
    double comissao = 0;

    void soma(const db::Dataset &item)
    {
        const double qtd = item.FieldByName(u"QTD"_s).AsFloat();
        const double unit = item.FieldByName(u"VR_UNIT"_s).AsFloat();
        const double desc = item.FieldByName(u"DESCONTO"_s).AsFloat();
        const double linha = cents(unit * qtd);
        const double descLinha = cents(desc * qtd);
        valor = cents(valor + linha - descLinha);
        custo = cents(custo + cents(qtd * item.FieldByName(u"VR_CUSTO"_s).AsFloat()));
        desconto = cents(desconto + descLinha);
        const db::Field *com = item.FindField(u"COMISSAO"_s);
        const double perc = com ? com->AsFloat() : 0;
        comissao = cents(comissao + cents((unit - desc) * qtd * perc / 100));
    }
};

// What the save reads once: parameters, the user and the pseudo-customer's register.
struct Contexto {
    int empresa = 0;
    int divisao = 0;
    QVariant cliente;
    QString apelido;
    int qtdItemPed = 0;
    bool estoquePorFilialItem = false;
    bool ofereceImpressao = false;
    int cpg = 0;
    bool temCondicao = false;
    QString cliGerCr;
    QString cliGerVda;
    int cliCtaDesp = 0;
    QVariant cliHstPdrDesp;
};

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

Contexto carregaContexto(db::Database &db, const db::Dataset &pedido)
{
    Contexto c;
    c.empresa = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    c.divisao = pedido.FieldByName(u"COD_DIV"_s).AsInteger();
    c.cliente = pedido.FieldByName(u"COD_CLI"_s).Value();
    c.apelido = db::currentNickname();
    const ParametrosVenda p = ParametrosVenda::le(db);
    c.qtdItemPed = p.QTD_ITEM_PED;
    c.estoquePorFilialItem = p.HAB_BXEST_FIL_POR_VDA == u"S"_s;
    c.ofereceImpressao =
        texto(db.scalar(u"SELECT IMP_MOVTO_INTERNO FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                        {c.empresa})) == u"S"_s;
    QSqlQuery cli = db.exec(u"SELECT CPG, CLIGERCR, CLIGERVDA, CLICTADESP, CLIHSTPDRDESP "
                            "FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {c.empresa, c.cliente});
    if (cli.next()) {
        c.cpg = cli.value(0).toInt();
        c.cliGerCr = texto(cli.value(1));
        c.cliGerVda = texto(cli.value(2));
        c.cliCtaDesp = cli.value(3).toInt();
        // The payable's OBS holds 80 characters of the customer's default history.
        c.cliHstPdrDesp =
            cli.value(4).isNull() ? QVariant() : QVariant(cli.value(4).toString().left(80));
    }
    c.temCondicao =
        c.cpg > 0 && db.scalar(u"SELECT COUNT(*) FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s,
                               {c.empresa, c.cpg})
                             .toInt() > 0;
    return c;
}

int filialEstoque(const Contexto &c, const db::Dataset &item)
{
    if (c.estoquePorFilialItem) {
        const db::Field *f = item.FindField(u"COD_FIL_EST_FISICO"_s);
        if (f && !f->IsNull() && f->AsInteger() > 0)
            return f->AsInteger();
    }
    return c.divisao;
}

// The receivable of the movement runs for a term code 0 (after the user's Yes) or for a
// registered term of the pseudo-customer.
bool receberAplica(const Contexto &c)
{
    return c.cpg == 0 || c.temCondicao;
}

void geraDespesa(db::Database &db, const Contexto &c, const db::Dataset &pedido, int numero,
                 double custo)
{
    // The expense titles' one numbering, locked against another workstation's.
    const int titulo =
        payables::ProximoNumeroTituloPagar(db, u"D"_s, c.empresa, c.cliCtaDesp, u"DP"_s);
    const QDateTime data(pedido.FieldByName(u"DATA"_s).AsDateTime().date(), QTime(0, 0));
    const double valor = ArredondaValor(custo, 3);
    db.exec(
        u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, "
        "DT_EMISSAO, VR_TOTAL, SITUACAO, FLAG, DOC, OBS) "
        "VALUES (?, ?, ?, 'DP', ?, ?, ?, 'F', 'D', ?, ?)"_s,
        {c.empresa, c.cliCtaDesp, titulo, c.divisao, data.date(), valor, numero, c.cliHstPdrDesp});
    db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_VENCTO, "
            "VR_PARCELA, DT_PAGTO, DT_VENCTO_ORIG) VALUES (?, ?, ?, 'DP', 1, ?, ?, ?, ?)"_s,
            {c.empresa, c.cliCtaDesp, titulo, data.date(), valor, data.date(), data.date()});
}

void geraReceber(db::Database &db, const Contexto &c, const db::Dataset &pedido, int numero,
                 const Totais &t)
{
    const bool codigoZero = c.cpg == 0;
    if (!(c.cliGerCr != u"S"_s && !codigoZero)) {
        const int existe = db.scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE COD_EMP = ? AND "
                                     "TITULO = ? AND TIPO = 'PD'"_s,
                                     {c.empresa, numero})
                               .toInt();
        if (existe == 0) {
            const QDate data = pedido.FieldByName(u"DATA"_s).AsDateTime().date();
            QList<receivables::ParcelaPlano> plano;
            if (codigoZero) {
                const db::Field *vecto = pedido.FindField(u"DT_VECTO"_s);
                plano.append({0, 100, vecto ? vecto->AsDateTime().date() : QDate()});
            } else {
                QSqlQuery q = db.exec(u"SELECT PARCELA, PERC_PARCELA, INTERVALO FROM TCPG_ITENS "
                                      "WHERE COD_EMP = ? AND COD_PAGTO = ? ORDER BY PARCELA"_s,
                                      {c.empresa, c.cpg});
                while (q.next())
                    plano.append({q.value(0).toInt(), q.value(1).toDouble(),
                                  data.addDays(q.value(2).toInt())});
            }
            receivables::TituloPedido titulo;
            titulo.company = c.empresa;
            titulo.branch = c.divisao;
            titulo.title = numero;
            titulo.customer = c.cliente;
            titulo.paymentTerm = c.cpg;
            titulo.seller = ValorCampoPedido(pedido, u"COD_VEND"_s);
            titulo.user = c.apelido;
            titulo.date = QDateTime(data, QTime(0, 0));
            titulo.value = t.valor;
            receivables::Tdm_crp crp(db);
            // The last instalment takes what the others left, so the title adds up.
            receivables::GravaTituloReceberPedido(db, crp, titulo, plano);
        }
    }
    if (c.cliGerVda == u"N"_s && c.cliCtaDesp != 0)
        geraDespesa(db, c, pedido, numero, t.custo);
}

// The item keeps the product's bar code in COD_PROD, as the entry window typed it; the stock
// moves by the product's own code, which may differ.
int codigoEstoque(db::Database &db, int empresa, const QString &codigo)
{
    if (codigo.isEmpty() || codigo == u"0"_s)
        return 0;
    const QVariant produto =
        db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ? AND CODBARRAS = ?"_s,
                  {empresa, codigo});
    if (produto.isNull())
        throw Falha{u"Produto %1 não cadastrado."_s.arg(codigo)};
    return produto.toInt();
}

// Stock exit of the current item.
void saidaEstoque(db::Database &db, const Contexto &c, const db::Dataset &item, int numero)
{
    const int produto =
        codigoEstoque(db, c.empresa, item.FieldByName(u"COD_PROD"_s).AsString().trimmed());
    try {
        stock::MovimentaEstoque(
            db, c.empresa, filialEstoque(c, item), produto,
            item.FieldByName(u"UNID"_s).AsString().trimmed(), u"S"_s,
            item.FieldByName(u"QTD"_s).AsFloat(),
            u"Faturamento pelo movimento interno %1 filial %2"_s.arg(numero).arg(c.divisao),
            c.apelido, u"0"_s, u"N"_s, u"S"_s);
    } catch (const Error &e) {
        if (db::isTransientConflict(e))
            throw;
        throw Falha{e.message()};
    }
}

// The stock rows of the items at `marcas`, locked in code order before the movement moves any
// of them: a desk moving the same products in another order waits instead of deadlocking.
void travaEstoque(db::Database &db, const Contexto &c, db::Dataset &itens,
                  const std::vector<db::Bookmark> &marcas)
{
    QList<int> produtos;
    for (const db::Bookmark &m : marcas) {
        itens.GotoBookmark(m);
        produtos << codigoEstoque(db, c.empresa,
                                  itens.FieldByName(u"COD_PROD"_s).AsString().trimmed());
    }
    stock::lockStockRows(db, c.empresa, produtos);
}

void insereItem(db::Database &db, const Contexto &c, const db::Dataset &item, int numero, int n)
{
    Colunas col = camposGravaveis(item, u"PV_PED_ITEM"_s, {u"DESCRICAO"_s});
    col.define(u"COD_EMP"_s, c.empresa);
    col.define(u"COD_PED"_s, numero);
    col.define(u"ITEM"_s, n);
    // The reopening puts the item back where it left.
    col.define(u"COD_FIL_EST_FISICO"_s, filialEstoque(c, item));
    insere(db, u"PV_PED_ITEM"_s, col);
}

void ultimoPreco(db::Database &db, const Contexto &c, const db::Dataset &item)
{
    const int produto =
        codigoEstoque(db, c.empresa, item.FieldByName(u"COD_PROD"_s).AsString().trimmed());
    const double venda = cents(item.FieldByName(u"VR_UNIT"_s).AsFloat());
    const double qtd = item.FieldByName(u"QTD"_s).AsFloat();
    const QDateTime hoje(db::DataServidor(db).date(), QTime(0, 0));
    QSqlQuery u = db.exec(u"UPDATE PV_ULTPRECO SET VR_ANTER = VR_VENDA, VR_VENDA = ?, DATA = ?, "
                          "QTD = ? WHERE COD_CLI = ? AND COD_PROD = ?"_s,
                          {venda, hoje, qtd, c.cliente, produto});
    if (u.numRowsAffected() == 0)
        db.exec(u"INSERT INTO PV_ULTPRECO (COD_CLI, COD_PROD, VR_VENDA, VR_ANTER, DATA, QTD) "
                "VALUES (?, ?, ?, 0, ?, ?)"_s,
                {c.cliente, produto, venda, hoje, qtd});
}

void atualizaTotais(db::Database &db, const Contexto &c, int numero, const Totais &t,
                    bool comDesconto)
{
    if (comDesconto)
        db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_COMISSAO = 0, VR_DESC = ? "
                "WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {t.valor, t.custo, t.desconto, c.empresa, numero});
    else
        db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_COMISSAO = ? "
                "WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {t.valor, t.custo, t.comissao, c.empresa, numero});
}

void defineValorPedido(db::Dataset &pedido, double valor)
{
    const bool editando =
        pedido.State() == db::DatasetState::Edit || pedido.State() == db::DatasetState::Insert;
    if (!editando)
        pedido.Edit();
    pedido.FieldByName(u"VR_PEDIDO"_s).SetValue(valor);
    if (!editando)
        pedido.Post();
}

void gravaAuditoria(db::Database &db, const db::Dataset &pedido, int numero, int qtdItens,
                    const QVariant &tipoAnterior)
{
    const int empresa = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    EntradaAuditoriaPedido e;
    e.COD_EMP = empresa;
    e.COD_PED = numero;
    e.COD_PAGTO = ValorCampoPedido(pedido, u"COD_PAGTO"_s);
    e.COD_VEND = ValorCampoPedido(pedido, u"COD_VEND"_s);
    e.DT_ENTREGA = ValorCampoPedido(pedido, u"DT_ENTREGA"_s);
    e.TIPO_MOVTO = ValorCampoPedido(pedido, u"TIPO_MOVTO"_s);
    e.QTD_ITENS = qtdItens;
    e.VR_PEDIDO = ValorCampoPedido(pedido, u"VR_PEDIDO"_s).toDouble();
    QSqlQuery q = db.exec(u"SELECT TIPO, HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, DESCONTO, "
                          "DEVOLUCAO, EXIGE_LIB_FAT, COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA "
                          "FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                          {empresa, e.TIPO_MOVTO});
    if (q.next()) {
        const auto t = [&q](int i) {
            const QString s = q.value(i).toString().trimmed();
            return s.isEmpty() ? QVariant() : QVariant(s);
        };
        e.MOVTO_TIPO = t(0);
        e.MOVTO_HAB_VENDA = t(1);
        e.MOVTO_HAB_ESTOQUE = t(2);
        e.MOVTO_HAB_FINANCEIRO = t(3);
        e.MOVTO_DESCONTO = t(4);
        e.MOVTO_DEVOLUCAO = t(5);
        e.MOVTO_EXIGE_LIB_FAT = t(6);
        e.MOVTO_COD_TRAT_FISC_EST = t(7);
        e.MOVTO_COD_TRAT_FISC_FORA = t(8);
    }
    q.finish();
    db::Transaction tx(db);
    GravaAuditoriaGravacaoPedido(db, e, tipoAnterior, u"FINALIZADO"_s, 0, QVariant());
    tx.commit();
}

void ofereceImpressao(const Contexto &c, const DialogosMovimentoInterno &d, int numero)
{
    if (c.ofereceImpressao && d.desejaImprimir && d.desejaImprimir() && d.imprime)
        d.imprime(numero);
    if (d.informa)
        d.informa(u"Número do Movimento -> "_s + QString::number(numero));
}

ResultadoMovimentoInterno gravaNovo(db::Database &db, db::Dataset &pedido, db::Dataset &itens,
                                    const Contexto &c, const DialogosMovimentoInterno &d)
{
    ResultadoMovimentoInterno r;
    std::vector<db::Bookmark> marcas;
    for (itens.First(); !itens.Eof(); itens.Next())
        marcas.push_back(itens.GetBookmark());
    if (marcas.empty())
        return r;
    const size_t porMovimento = size_t(qMax(1, c.qtdItemPed));
    try {
        for (size_t inicio = 0; inicio < marcas.size(); inicio += porMovimento) {
            const size_t fim = qMin(marcas.size(), inicio + porMovimento);
            // A movement closed by its item count, not by the end of the items.
            const bool fechadoNoLaco =
                fim - inicio >= size_t(qMax(0, c.qtdItemPed)) || c.qtdItemPed <= 0;
            const bool incluiReceber =
                receberAplica(c) &&
                (c.cpg != 0 || (d.incluiContasReceber && d.incluiContasReceber()));

            int numero = 0;
            db::runWithRetries(db, [&] {
                db::Transaction tx(db);
                travaEstoque(db, c, itens,
                             std::vector<db::Bookmark>(marcas.begin() + qsizetype(inicio),
                                                       marcas.begin() + qsizetype(fim)));
                passo(u"Erro ao gravar pedido"_s, false, [&] {
                    numero = ProximoNumeroPedidoVenda(db, c.empresa);
                    Colunas col = camposGravaveis(pedido, u"PV_PEDIDO"_s, kCabecalhoExibicao);
                    col.define(u"COD_PED"_s, numero);
                    col.define(u"SITUACAO"_s, u"F"_s);
                    col.define(u"USUARIO"_s, c.apelido);
                    insere(db, u"PV_PEDIDO"_s, col);
                });
                Totais t;
                for (size_t i = inicio; i < fim; ++i) {
                    itens.GotoBookmark(marcas[i]);
                    const int n = int(i - inicio) + 1;
                    passo(u"Erro ao gravar item : "_s, true,
                          [&] { insereItem(db, c, itens, numero, n); });
                    passo(u"Erro ultimo preço : "_s, true, [&] { ultimoPreco(db, c, itens); });
                    saidaEstoque(db, c, itens, numero);
                    t.soma(itens);
                }
                t.comissao = 0;
                if (fechadoNoLaco)
                    passo(u"Erro atualização do pedido : "_s, true,
                          [&] { atualizaTotais(db, c, numero, t, true); });
                else
                    passo(u"Erro na atualização do pedido"_s, false,
                          [&] { atualizaTotais(db, c, numero, t, true); });
                defineValorPedido(pedido, t.valor);
                if (incluiReceber) {
                    if (fechadoNoLaco)
                        passo(u"Erro no receber"_s, false,
                              [&] { geraReceber(db, c, pedido, numero, t); });
                    else
                        passo(u"Erro receber : "_s, true,
                              [&] { geraReceber(db, c, pedido, numero, t); });
                }
                if (t.desconto > 0)
                    passo(u"Erro despesas : "_s, true,
                          [&] { Cria_despesa(db, pedido, numero, t.desconto); });
                tx.commit();
            });
            r.numeros.append(numero);
            ofereceImpressao(c, d, numero);
        }
    } catch (const Falha &f) {
        r.erro = f.texto;
        return r;
    } catch (const Error &e) {
        r.erro = e.message();
        return r;
    }
    try {
        gravaAuditoria(db, pedido, r.numeros.last(), int(marcas.size()),
                       ValorCampoPedido(pedido, u"TIPO_MOVTO"_s));
    } catch (const Error &e) {
        r.erro =
            u"Erro na gravação da auditoria do movimento interno. Msg.Original: "_s + e.message();
    }
    return r;
}

ResultadoMovimentoInterno gravaAlterado(db::Database &db, db::Dataset &pedido, db::Dataset &itens,
                                        const Contexto &c, const DialogosMovimentoInterno &d)
{
    ResultadoMovimentoInterno r;
    const int numero = pedido.FieldByName(u"COD_PED"_s).AsInteger();
    const bool incluiReceber =
        receberAplica(c) && (c.cpg != 0 || (d.incluiContasReceber && d.incluiContasReceber()));
    QVariant tipoAnterior;
    int qtdItens = 0;
    std::vector<db::Bookmark> marcas;
    for (itens.First(); !itens.Eof(); itens.Next())
        marcas.push_back(itens.GetBookmark());
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // The movement's row first, as its reopening takes it: one finalised meanwhile on
            // another workstation is not finalised again, and its stock does not leave twice.
            QSqlQuery linha = db::lockRows(db,
                                           u"SELECT SITUACAO, TIPO_MOVTO FROM PV_PEDIDO WHERE"
                                           " COD_EMP = ? AND COD_PED = ?"_s,
                                           {c.empresa, numero});
            if (!linha.next())
                throw Falha{u"Movimento não encontrado."_s};
            if (linha.value(0).toString().trimmed() == u"F"_s)
                throw Falha{u"Pedido já finalizado, por favor verifique!"_s};
            tipoAnterior = linha.value(1);
            linha.finish();
            travaEstoque(db, c, itens, marcas);
            passo(u"Erro na atualização do pedido (1)"_s, false, [&] {
                Colunas col = camposGravaveis(pedido, u"PV_PEDIDO"_s, kCabecalhoExibicao);
                col.define(u"SITUACAO"_s, u"F"_s);
                col.define(u"USUARIO"_s, c.apelido);
                QStringList sets;
                QVariantList valores;
                for (qsizetype i = 0; i < col.nomes.size(); ++i) {
                    if (col.nomes[i] == u"COD_EMP"_s || col.nomes[i] == u"COD_PED"_s)
                        continue;
                    sets << col.nomes[i] + u" = ?"_s;
                    valores << col.valores[i];
                }
                valores << c.empresa << numero;
                db.exec(u"UPDATE PV_PEDIDO SET %1 WHERE COD_EMP = ? AND COD_PED = ?"_s.arg(
                            sets.join(u", "_s)),
                        valores);
                db.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"_s,
                        {c.empresa, numero});
            });
            Totais t;
            int n = 0;
            for (itens.First(); !itens.Eof(); itens.Next()) {
                ++n;
                passo(u"Erro no item "_s + QString::number(n), false,
                      [&] { insereItem(db, c, itens, numero, n); });
                saidaEstoque(db, c, itens, numero);
                t.soma(itens);
            }
            qtdItens = n;
            passo(u"Erro na atualização do pedido"_s, false,
                  [&] { atualizaTotais(db, c, numero, t, false); });
            defineValorPedido(pedido, t.valor);
            if (incluiReceber)
                passo(u"Erro ao gerar receber"_s, false,
                      [&] { geraReceber(db, c, pedido, numero, t); });
            if (t.desconto > 0)
                passo(u"Erro ao gerar despesa"_s, false,
                      [&] { Cria_despesa(db, pedido, numero, t.desconto); });
            tx.commit();
        });
        r.numeros.append(numero);
    } catch (const Falha &f) {
        r.erro = f.texto;
        return r;
    } catch (const Error &e) {
        r.erro = e.message();
        return r;
    }
    ofereceImpressao(c, d, numero);
    try {
        gravaAuditoria(db, pedido, numero, qtdItens, tipoAnterior);
    } catch (const Error &e) {
        r.erro =
            u"Erro na gravação da auditoria do movimento interno. Msg.Original: "_s + e.message();
    }
    return r;
}

} // namespace

bool MovimentoJaFinalizado(db::Database &db, int company, int filial, int numero)
{
    return db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND "
                     "COD_PED = ? AND SITUACAO = 'F'"_s,
                     {company, filial, numero})
               .toInt() > 0;
}

QString VerificaFinalizacaoMovimentoInterno(db::Database &db, const db::Dataset &pedido, int filial)
{
    const db::Field *apelido = pedido.FindField(u"APELIDO_TIPO_MOVTO"_s);
    if (apelido && apelido->AsString().trimmed() == u"PED RASCUNHO AFV"_s)
        return u"Não é permitido finalizar um Pedido Rascunho AFV!"_s;
    if (MovimentoJaFinalizado(db, pedido.FieldByName(u"COD_EMP"_s).AsInteger(), filial,
                              pedido.FieldByName(u"COD_PED"_s).AsInteger()))
        return u"Pedido já finalizado, por favor verifique!"_s;
    if (pedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger() == 0)
        return u"Tipo de Movimento não cadastrado para Movimento Interno."_s;
    return {};
}

ResultadoMovimentoInterno GravaMovimentoInterno(db::Database &db, db::Dataset &pedido,
                                                db::Dataset &itens,
                                                const DialogosMovimentoInterno &dialogos)
{
    const Contexto c = carregaContexto(db, pedido);
    const bool novo = pedido.FieldByName(u"COD_PED"_s).AsInteger() == 0;
    return novo ? gravaNovo(db, pedido, itens, c, dialogos)
                : gravaAlterado(db, pedido, itens, c, dialogos);
}

namespace {

bool reabre(db::Database &db, int company, int numero, QString &mensagem)
{
    db::Transaction tx(db);
    const int pagas = db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = ? AND "
                                "TITULO = ? AND TIPO = 'PD' AND DT_PAGTO IS NOT NULL"_s,
                                {company, numero})
                          .toInt();
    if (pagas > 0) {
        mensagem = u"Titulo ja teve baixa não poder ser modificado"_s;
        return false;
    }
    // Only one workstation turns the movement back to open, so its stock returns once.
    QSqlQuery aberto = db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A' WHERE COD_EMP = ? AND "
                               "COD_PED = ? AND SITUACAO = 'F'"_s,
                               {company, numero});
    if (aberto.numRowsAffected() == 0) {
        mensagem = u"Movimento não encontrado ou não finalizado."_s;
        return false;
    }
    db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_TITULO = ? AND TIPO = 'PV'"_s,
            {company, numero});
    db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND TITULO = ? AND TIPO_TITULO = 'PV'"_s,
            {company, numero});
    db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND TIPO = 'DP' AND EXISTS (SELECT 1 "
            "FROM CP_TITULOS T WHERE T.COD_EMP = CP_PARCELAS.COD_EMPR AND T.COD_FORN = "
            "CP_PARCELAS.COD_FORN AND T.TITULO = CP_PARCELAS.COD_TITULO AND T.TIPO_TITULO = 'DP' "
            "AND T.FLAG = 'D' AND T.DOC = ?)"_s,
            {company, numero});
    db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND TIPO_TITULO = 'DP' AND FLAG = 'D' "
            "AND DOC = ?"_s,
            {company, numero});
    db.exec(u"DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'PD'"_s,
            {company, numero});
    db.exec(u"DELETE FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'PD'"_s,
            {company, numero});

    const int divisao =
        db.scalar(u"SELECT COD_DIV FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                  {company, numero})
            .toInt();
    const QString apelido = db::currentNickname();
    QSqlQuery q = db.exec(u"SELECT COD_PROD, UNID, QTD, COD_FIL_EST_FISICO FROM PV_PED_ITEM "
                          "WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"_s,
                          {company, numero});
    struct Volta {
        int produto;
        QString codigo;
        QString unidade;
        double qtd;
        int filial;
    };
    QList<Volta> voltas;
    while (q.next())
        voltas.append({q.value(0).toString().trimmed().toInt(), q.value(0).toString().trimmed(),
                       q.value(1).toString().trimmed(), q.value(2).toDouble(),
                       q.value(3).toInt() > 0 ? q.value(3).toInt() : divisao});
    for (Volta &v : voltas) {
        try {
            v.produto = codigoEstoque(db, company, v.codigo);
        } catch (const Falha &f) {
            mensagem = f.texto;
            return false;
        }
    }
    // In code order before the first movement, as every document that moves stock.
    QList<int> produtos;
    for (const Volta &v : voltas)
        produtos << v.produto;
    stock::lockStockRows(db, company, produtos);
    for (const Volta &v : voltas)
        stock::MovimentaEstoque(
            db, company, v.filial, v.produto, v.unidade, u"E"_s, v.qtd,
            u"Estorno de faturamento pelo movimento interno %1 filial %2"_s.arg(numero).arg(
                divisao),
            apelido, u"0"_s, u"N"_s, u"S"_s);
    tx.commit();
    return true;
}

} // namespace

bool ReabreMovimentoInterno(db::Database &db, int company, int numero, QString &mensagem)
{
    bool reaberto = false;
    db::runWithRetries(db, [&] { reaberto = reabre(db, company, numero, mensagem); });
    return reaberto;
}

namespace {

QString esq(const QString &s, int w)
{
    return s.leftJustified(w);
}
QString dir(const QString &s, int w)
{
    return s.rightJustified(w);
}
QString n2(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// A 67-column label field ending with `rotulo`, `inicio` placed from column `coluna` (1-based).
QString campoRotulo(const QString &rotulo, const QString &inicio = QString(), int coluna = 1)
{
    QString campo(67, QLatin1Char(' '));
    campo.replace(coluna - 1, inicio.size(), inicio);
    campo.replace(67 - rotulo.size(), rotulo.size(), rotulo);
    return campo;
}

QString campoNoMeio(const QString &rotulo, int coluna)
{
    QString campo(67, QLatin1Char(' '));
    campo.replace(coluna - 1, rotulo.size(), rotulo);
    return campo;
}

QString dataTexto(const QVariant &v)
{
    const QDate d = db::toDate(v);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

} // namespace

report::TextPrint MontaImpressaoMovimentoInterno(db::Database &db, int company, int numero)
{
    QSqlQuery h = db.exec(u"SELECT DATA, DT_VECTO, COD_CLI, COD_DIV, COD_VEND, OBS FROM PV_PEDIDO "
                          "WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {company, numero});
    if (!h.next())
        throw Error(u"Movimento não encontrado"_s);
    const QString emissao = dataTexto(h.value(0));
    const QString vencto = dataTexto(h.value(1));
    const int cliente = h.value(2).toInt();
    const int divisao = h.value(3).toInt();
    const QString vendedor = h.value(4).toString().trimmed();
    const QString obs = h.value(5).toString();

    struct Linha {
        QString item, codigo, descricao;
        double qtd, unit, total, desconto, custo;
    };
    QList<Linha> linhas;
    double peso = 0;
    QSqlQuery it = db.exec(
        u"SELECT I.ITEM, I.COD_PROD, I.QTD, I.VR_UNIT, I.VR_TOTAL, I.DESCONTO, I.VR_CUSTO, "
        "P.CODBARRAS, P.DESCRICAO, P.PESO_BRUTO FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS P ON "
        "P.COD_EMP = I.COD_EMP AND P.CODBARRAS = I.COD_PROD WHERE I.COD_EMP = ? AND "
        "I.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM"_s,
        {company, numero});
    while (it.next()) {
        Linha l;
        l.item = it.value(0).toString();
        const QString codProd = it.value(1).toString().trimmed();
        l.codigo = it.value(7).toString().trimmed();
        l.descricao = codProd == u"0"_s ? u"PRODUTO A VAREJO"_s : it.value(8).toString().left(45);
        l.qtd = it.value(2).toDouble();
        l.unit = it.value(3).toDouble();
        l.total = it.value(4).toDouble();
        l.desconto = it.value(5).toDouble();
        l.custo = it.value(6).toDouble();
        peso += l.qtd * it.value(9).toDouble();
        linhas.append(l);
    }

    QSqlQuery cli = db.exec(u"SELECT NOME_FANTASIA, ENDERECO, NUMERO, BAIRRO, ENDERECO_E, "
                            "NUMERO_E, BAIRRO_E, TELEFONES, CIDADE, FLAG FROM TCLIENTES "
                            "WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {company, cliente});
    const bool temCliente = cli.next();
    const auto c = [&](int i) { return temCliente ? cli.value(i).toString() : QString(); };
    QString cidade;
    QString uf;
    if (temCliente) {
        QSqlQuery cid = db.exec(u"SELECT DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ? AND "
                                "COD_CID = ?"_s,
                                {company, cli.value(8)});
        if (cid.next()) {
            cidade = cid.value(0).toString().trimmed();
            uf = cid.value(1).toString().trimmed();
        }
    }
    const QString razao = db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND "
                                    "COD_DIV = ?"_s,
                                    {company, divisao})
                              .toString();
    const QString obsEmpresa =
        db.scalar(u"SELECT OBS FROM TEMPRESA WHERE COD_EMP = ?"_s, {company}).toString();
    QString txtCobCli;
    QString txtCobEmp;
    QString cliVst;
    QSqlQuery cob = db.exec(u"SELECT TxtCobCli, TxtCobEmp, CliVst FROM "
                            "vw_ERP_TextoCobrancaPedidoKELM WHERE COD_EMP = ? AND Cod_Ped = ?"_s,
                            {company, numero});
    if (cob.next()) {
        txtCobCli = cob.value(0).toString();
        txtCobEmp = cob.value(1).toString();
        cliVst = cob.value(2).toString();
    }
    if (c(9).trimmed() == u"N"_s) {
        txtCobCli.clear();
        txtCobEmp.clear();
    }

    double total = 0;
    double desconto = 0;
    double custo = 0;
    for (const Linha &l : linhas) {
        total = cents(total + cents(l.unit * l.qtd));
        if (l.desconto > 0)
            desconto = cents(desconto + cents(l.desconto * l.qtd));
        custo += l.custo * l.qtd;
    }
    const double liquido = cents(total - desconto);
    const double markup = custo > 0 ? (liquido / custo - 1) * 100 : 0;
    const QString regua(79, QLatin1Char('-'));
    const auto valor12 = [](double v) { return dir(n2(v), 12); };
    const QString pesoTexto = dir(formatFloat(u"#,##0.000"_s, peso), 12);

    report::TextPrint p;
    p.setFormFeed(false);
    for (int via = 1; via <= 2; ++via) {
        p.line(esq(razao, 18) + esq(u"Emissao: "_s + emissao, 20) +
               esq(u"Vencto: "_s + vencto, 20) + esq(u"Pedido: "_s + QString::number(numero), 15));
        p.line(regua);
        const QString codigo = QString::number(cliente);
        p.line(u"CLIENTE  : "_s + codigo + u" - "_s + c(0));
        if (cliente > 0 && !c(4).trimmed().isEmpty())
            p.line(u"ENDERECO : "_s + c(4).trimmed() + u", "_s + c(5) + u"-"_s + c(6));
        else if (cliente > 0)
            p.line(u"ENDERECO : "_s + c(1).trimmed() + u", "_s + c(2) + u"-"_s + c(3));
        else
            p.line(u"ENDERECO : "_s + c(1));
        p.line(u"FONES    : "_s + esq(c(7), 40) + u"Cidade/UF : "_s + cidade + u"/"_s + uf);
        p.line(regua);
        p.line(esq(u"IT DESCRICAO"_s, 56) + u"QTDADE VR.UNIT VR.TOTAL"_s);
        p.line(regua);
        for (const Linha &l : linhas)
            p.line(dir(l.item, 2) + u" "_s + dir(l.codigo, 4) + u" "_s + esq(l.descricao, 47) +
                   QString::asprintf("%7.3f%8.2f%8.2f", l.qtd, l.unit, l.total));
        for (qsizetype i = linhas.size(); i < 15; ++i)
            p.line();
        p.line(regua);
        if (via == 1) {
            p.line(campoRotulo(u"Valor total(R$)"_s, QString(23, QLatin1Char('_')), 28) +
                   valor12(total));
            p.line(campoRotulo(u"Peso Bruto Total(kg)"_s) + pesoTexto);
            if (desconto > 0) {
                p.line(campoNoMeio(u"Desconto"_s, 57) + valor12(desconto));
                p.line(campoRotulo(u"Valor liquido"_s) + valor12(liquido));
            } else {
                p.line(u" "_s);
                p.line(u" "_s);
            }
            p.line(u" "_s);
            p.line(u"--------------------------   "_s + txtCobEmp);
            p.line(u"   Assinatura             "_s + dir(u"Vend.:"_s + vendedor, 15) +
                   dir(cliVst, 20) + u"  (99 "_s + dir(n2(markup), 6) + u" 99)"_s);
            p.line(u" "_s);
            p.line(u" "_s);
        } else {
            p.line(campoRotulo(u"Valor total(R$)"_s, u" ### SEM VALOR FISCAL ###"_s) +
                   valor12(total));
            p.line(campoRotulo(u"Peso Bruto Total(kg)"_s) + pesoTexto);
            if (desconto > 0) {
                p.line(campoNoMeio(u"Desconto"_s, 55) + valor12(desconto));
                p.line(campoRotulo(u"Valor liquido"_s) + valor12(liquido));
            } else {
                p.line(txtCobCli);
                p.line(u" "_s);
            }
            p.line(obs);
            p.line(QString(26, QLatin1Char(' ')) + dir(u"Vend.:"_s + vendedor, 30));
            p.line(obsEmpresa);
        }
    }
    p.line(u"\f"_s);
    return p;
}

void Impr_pedido(db::Database &db, int company, int numero, const QString &printerPath)
{
    const report::TextPrint p = MontaImpressaoMovimentoInterno(db, company, numero);
    report::sendRaw(p, report::RawDestination::forPath(printerPath));
}

} // namespace tarvo::sales
