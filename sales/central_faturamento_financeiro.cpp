#include "sales/central_faturamento_financeiro.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "sales/central_faturamento_comercial.h"
#include "sales/central_faturamento_listas.h"
#include "sales/parametros_venda.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/validacao_credito.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString centralFinTexto(const QSqlQuery &q, const char *coluna)
{
    return q.value(db::requireColumn(q.record(), QString::fromLatin1(coluna))).toString().trimmed();
}

QString centralFinCampo(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsString().trimmed();
}

int centralFinInteiro(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsInteger();
}

// The text after "# " of a credit refusal that carries the routine's prefix; a reason without
// one is shown as it comes.
QString centralFinMotivoCredito(const QString &motivo)
{
    const qsizetype hash = motivo.indexOf(u'#');
    return hash < 0 ? motivo : motivo.mid(hash + 2);
}

// One run over the page's view: `verifica` checks the current order and answers its result.
bool centralFinExecuta(CentralFaturamento &central, PaginaCentralFaturamento pagina,
                       const char *campoResultado, const char *campoFlag,
                       const std::function<bool(QString &mensagem, QString &flag)> &verifica)
{
    db::Dataset &pedidos = central.cdsPedidos;
    if (!pedidos.Active() || pedidos.IsEmpty()) {
        MensagemSistema(u"Não há pedidos para realizar a validação!"_s, u"I"_s);
        return false;
    }
    central.ExibeAguarde(true, u"Aguarde, validando pedidos..."_s);
    central.FiltraPedidosPagina(pagina, kFiltroCentralTodos);
    const int maximo = pedidos.RecordCount();
    central.Progresso(pagina, 0, maximo);
    bool interrompida = false;
    pedidos.First();
    while (!pedidos.Eof()) {
        QString mensagem;
        QString flag = pedidos.FieldByName(QString::fromLatin1(campoFlag)).AsString();
        const bool ok = verifica(mensagem, flag);
        const int linha = pedidos.RecNo();
        pedidos.Edit();
        pedidos.FieldByName(QString::fromLatin1(campoResultado)).SetValue(ok ? u"OK"_s : mensagem);
        pedidos.FieldByName(QString::fromLatin1(campoFlag)).SetValue(flag);
        pedidos.Post();
        pedidos.Next();
        if (!central.Progresso(pagina, linha, maximo)) {
            interrompida = true;
            break;
        }
    }
    pedidos.First();
    if (!interrompida)
        MensagemSistema(u"Validações efetuadas com sucesso!"_s, u"I"_s);
    central.ExibeAguarde(false);
    return !interrompida;
}

} // namespace

ParametrosValidacaoCentral ParametrosValidacaoCentral::le(db::Database &db, int company, int user)
{
    ParametrosValidacaoCentral p;
    {
        const ParametrosVenda v = ParametrosVenda::le(db);
        p.OBRIG_DIG_CXA_PAL = v.OBRIG_DIG_CXA_PAL;
        p.TOT_PED_ZERO = v.TOT_PED_ZERO;
        p.HABTRCDEV = v.HABTRCDEV;
        p.OBG_LOTE_FAT = v.OBG_LOTE_FAT;
        p.HAB_SEPARAUTOMAT = v.HAB_SEPARAUTOMAT;
        p.HAB_ETIQUETAS_VOLUME = v.HAB_ETIQUETAS_VOLUME;
        p.BLOQ_DT_ENTREGA = v.BLOQ_DT_ENTREGA;
        p.BLOQ_PED_VLR_MIN = v.BLOQ_PED_VLR_MIN;
        p.VLT_TOT_PED_CLI_DIA = v.VLT_TOT_PED_CLI_DIA;
        p.VLR_MIN_FAT_PED = ArredondaValor(v.VLR_MIN_FAT_PED, 2);
        p.PROD_PARA_CONF = v.PROD_PARA_CONF;
        p.HAB_TIPO_BONIFICACAO = v.HAB_TIPO_BONIFICACAO;
        p.HAB_CONF_FAT_UNID_MULT = v.HAB_CONF_FAT_UNID_MULT;
        p.HAB_PESO_POR_VOLUME = v.HAB_PESO_POR_VOLUME;
        p.TIPOFORMPED = int(v.TIPOFORMPED.trimmed().toDouble());
        p.VALIDA_VOLUME_PESO_PADRAO = v.VALIDA_VOLUME_PESO_PADRAO;
        p.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT = v.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
        p.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT = v.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
        p.VALIDA_LOTE_VALIDADE_MANUAL = v.VALIDA_LOTE_VALIDADE_MANUAL;
        p.BLOQ_VDA_SLDVERBA = v.BLOQ_VDA_SLDVERBA;
    }
    {
        QSqlQuery q = db.exec(u"SELECT * FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company});
        if (q.next())
            p.FINALIZA_PED_VENDA_WMS = centralFinTexto(q, "FINALIZA_PED_VENDA_WMS");
    }
    QSqlQuery q = db.exec(u"SELECT * FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {company, user});
    p.COD_USER = user;
    if (q.next()) {
        p.APELIDO = centralFinTexto(q, "APELIDO");
        p.HAB_FAT_FORAMULTIPLOS_FATOR_PE = centralFinTexto(q, "HAB_FAT_FORAMULTIPLOS_FATOR_PE");
        p.BLOQ_PED_ITEM_N_CONF = centralFinTexto(q, "BLOQ_PED_ITEM_N_CONF");
    }
    return p;
}

ContextoValidacaoCentral::ContextoValidacaoCentral(CentralFaturamento &c)
    : central(c), db(c.db()), cdsPedidos(c.cdsPedidos), cdsItens(c.cdsItens),
      cdsLoteValidade(c.cdsLoteValidade),
      param(ParametrosValidacaoCentral::le(c.db(), c.empresa(), c.usuario().userCode))
{
    if (param.APELIDO.isEmpty())
        param.APELIDO = c.usuario().nickname;
}

void MostraAvisosCentral(ContextoValidacaoCentral &ctx)
{
    for (const QString &aviso : std::exchange(ctx.avisos, {}))
        MensagemSistema(aviso, u"E"_s);
}

bool cxbtnValidarFinanceiroClick(CentralFaturamento &central)
{
    ContextoValidacaoCentral ctx(central);
    return centralFinExecuta(central, PaginaCentralFaturamento::Financeiro, "VALIDACAO_FINANCEIRO",
                             "HAB_DESBQ_FINANCEIRO", [&ctx](QString &mensagem, QString &flag) {
                                 QString flagRegra;
                                 if (ValidaFinanceiroPedido(ctx, mensagem, flagRegra))
                                     return true;
                                 flag = flagRegra;
                                 return false;
                             });
}

bool cxbtnValidarRegrasComerciaisClick(CentralFaturamento &central)
{
    ContextoValidacaoCentral ctx(central);
    return centralFinExecuta(
        central, PaginaCentralFaturamento::RegrasComerciais, "VALIDACAO_REGRAS_COMERCIAIS",
        "HAB_DESBQ_REGRAS_COMERCIAIS", [&ctx](QString &mensagem, QString &flag) {
            // The order's volumes and counted quantities are written together or not at all;
            // the item rows go back as they were when the writes are undone.
            const auto itens = ctx.cdsItens.TakeImage();
            const auto lotes = ctx.cdsLoteValidade.TakeImage();
            EstadoItensCentral estado;
            QString flagRegra;
            bool ok = false;
            // A read a rule tells and goes on from (a product's multiples flag) waits until the
            // order's transaction has ended.
            MensagensAdiadas adiadas;
            try {
                db::Transaction tx(ctx.db);
                ok = ValidaRegrasComerciaisPedido(ctx, flagRegra, mensagem, estado);
                if (ok && ctx.param.PROD_PARA_CONF == 4 &&
                    !AtualizaQtdConferidaSetorD(ctx, mensagem)) {
                    ok = false;
                    flagRegra.clear();
                    estado.falhaGravacao = true;
                }
                if (estado.falhaGravacao)
                    tx.rollback();
                else
                    tx.commit();
            } catch (const std::exception &e) {
                ok = false;
                flagRegra.clear();
                mensagem = db::originalMessage(e);
                estado.falhaGravacao = true;
            }
            if (estado.falhaGravacao) {
                if (!estado.erroGravacao.isEmpty())
                    mensagem = estado.erroGravacao;
                flagRegra.clear();
                ctx.cdsItens.RestoreImage(*itens);
                ctx.cdsLoteValidade.RestoreImage(*lotes);
            }
            MostraAvisosCentral(ctx);
            if (!ok)
                flag = flagRegra;
            return ok;
        });
}

bool ValidaFinanceiroPedido(ContextoValidacaoCentral &ctx, QString &mensagem, QString &flag)
{
    const db::Dataset &p = ctx.cdsPedidos;
    const int company = centralFinInteiro(p, "COD_EMP");
    const int order = centralFinInteiro(p, "COD_PED");
    const QString pedido = QString::number(order);
    mensagem.clear();
    flag.clear();

    // The forecast title takes the order's number when it is billed.
    try {
        const bool existe = db::emSavepoint(ctx.db, [&] {
            QSqlQuery q = ctx.db.exec(
                u"SELECT 1 FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'PD' AND"
                " COD_DIV = ? AND SERIE = '0'"_s,
                {company, order, centralFinInteiro(p, "COD_DIV")});
            return q.next();
        });
        if (existe) {
            mensagem = u"Já existe um título com o número "_s + pedido + u" do tipo PD e série 0"_s;
            flag = u"N"_s;
            return false;
        }
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao verificar existência de título para o pedido "_s + pedido +
                   u". Msg.Original: "_s + db::originalMessage(e);
        flag = u"N"_s;
        return false;
    }

    if (centralFinCampo(p, "VAL_INATIVIDADE") == u"N"_s &&
        centralFinCampo(p, "CLI_ATIVO") == u"N"_s) {
        mensagem = u"Cliente inativo, venda não permitida"_s;
        flag = u"S"_s;
        return false;
    }

    if (centralFinCampo(p, "VAL_REGRA_CREDITO") != u"N"_s)
        return true;
    if (PedidoInfracommercePagtoAprovado(ctx.db, company, order))
        return true;
    const int customer = centralFinInteiro(p, "COD_CLI");
    try {
        const ResultadoCredito r = db::emSavepoint(ctx.db, [&] {
            return ExecutaValidacaoCredito(
                ctx.db, company, customer,
                ArredondaValor(p.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 2),
                ctx.central.validacaoCredito);
        });
        if (r.aprovado)
            return true;
        mensagem = centralFinMotivoCredito(r.motivo);
    } catch (const std::exception &e) {
        // A failed check is not a refusal: the order blocks with the error itself.
        mensagem = u"ERRO ao validar regra de crédito do cliente "_s + QString::number(customer) +
                   u". Msg.Original: "_s + db::originalMessage(e);
    }
    flag = u"S"_s;
    return false;
}

bool VerificaSituacaoPedido(db::Database &db, int company, int order, QString &mensagem)
{
    mensagem.clear();
    QString situacao;
    try {
        situacao = db::emSavepoint(db,
                                   [&] {
                                       return db.scalar(
                                           u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                           " COD_PED = ?"_s,
                                           {company, order});
                                   })
                       .toString()
                       .trimmed();
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao verificar situação atual do pedido "_s + QString::number(order) +
                   u". Msg.Original: "_s + db::originalMessage(e);
        return false;
    }
    if (situacao == u"F"_s)
        mensagem = u"Pedido já finalizado"_s;
    else if (situacao == u"C"_s)
        mensagem = u"Pedido encontra-se cancelado"_s;
    return mensagem.isEmpty();
}

bool ValidaDataEntrega(db::Database &db, const ParametrosValidacaoCentral &param, int company,
                       int order, const QDate &emissao, const QDate &entrega, QString &mensagem)
{
    mensagem.clear();
    if (param.BLOQ_DT_ENTREGA != u"N"_s) {
        if (entrega.isValid() && emissao.isValid() && entrega < emissao) {
            mensagem = u"Data de entrega menor que a data de emissão!"_s;
            return false;
        }
        return true;
    }
    QDate gravada;
    QDate hoje;
    try {
        gravada = db::emSavepoint(db, [&] {
                      return db.scalar(u"SELECT DT_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                       " COD_PED = ?"_s,
                                       {company, order});
                  }).toDate();
        hoje = db::DataServidor(db).date();
    } catch (const std::exception &e) {
        mensagem =
            u"ERRO ao pesquisar diferença entre a data atual e a data de entrega do pedido "_s +
            QString::number(order) + u". Msg.Original: "_s + db::originalMessage(e);
        return false;
    }
    // No stored date: no difference to judge.
    if (!gravada.isValid())
        return true;
    const qint64 dias = hoje.daysTo(gravada);
    if (dias >= 365)
        mensagem = u"Data de entrega é igual a um ano ou mais que a data atual do servidor!"_s;
    else if (dias < 0)
        mensagem = u"Data da entrega menor do que a data atual!"_s;
    return mensagem.isEmpty();
}

bool ValidaDiaItinerario(const db::Dataset &pedidos, const QDate &entrega, QString &mensagem)
{
    // The weekday columns in DiaSemanaExtenso's order, Monday first.
    static const char *const colunas[] = {"SEGUNDA", "TERCA",  "QUARTA", "QUINTA",
                                          "SEXTA",   "SABADO", "DOMINGO"};
    static const char *const dias[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                       "QUINTA-FEIRA",  "SEXTA-FEIRA", "SÁBADO",
                                       "DOMINGO"};
    mensagem.clear();
    QStringList flags;
    for (const char *coluna : colunas)
        flags << centralFinCampo(pedidos, coluna);
    if (!flags.contains(u"S"_s))
        return true;
    const QString dia = DiaSemanaExtenso(entrega);
    for (int i = 0; i < 7; ++i)
        if (dia == QString::fromUtf8(dias[i]) && flags.at(i) == u"N"_s) {
            mensagem = u"Dia da semana da data de entrega não condiz com o itinerário cadastrado "
                       "para o cliente"_s;
            return false;
        }
    return true;
}

bool ValidaValorMinimo(db::Database &db, const ParametrosValidacaoCentral &param, int company,
                       int customer, double valorPedido, QString &mensagem)
{
    mensagem.clear();
    if (param.BLOQ_PED_VLR_MIN != u"S"_s)
        return true;
    double valor = valorPedido;
    if (param.VLT_TOT_PED_CLI_DIA == u"S"_s) {
        try {
            // The server's day, bound as a range so that a stored time of day still counts.
            const QDate hoje = db::DataServidor(db).date();
            valor += db::emSavepoint(db, [&] {
                         return db.scalar(u"SELECT SUM(COALESCE(VR_PEDIDO, 0)) FROM PV_PEDIDO"
                                          " WHERE COD_EMP = ? AND COD_CLI = ? AND DATA >= ? AND"
                                          " DATA < ?"_s,
                                          {company, customer, QDateTime(hoje, QTime(0, 0)),
                                           QDateTime(hoje.addDays(1), QTime(0, 0))});
                     }).toDouble();
        } catch (const std::exception &e) {
            mensagem = u"ERRO ao obter somatória de pedidos para o cliente "_s +
                       QString::number(customer) + u". Msg.Original: "_s + db::originalMessage(e);
            return false;
        }
    }
    if (param.VLR_MIN_FAT_PED > ArredondaValor(valor, 2)) {
        mensagem = u"Valor total do pedido é menor que o valor estabelecido"_s;
        return false;
    }
    return true;
}

bool AtualizaQtdConferidaSetorD(ContextoValidacaoCentral &ctx, QString &mensagem)
{
    mensagem.clear();
    db::Dataset &itens = ctx.cdsItens;
    const db::Bookmark marca = itens.GetBookmark();
    bool ok = true;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (centralFinCampo(itens, "COD_SET_SEP") != u"D"_s)
            continue;
        try {
            GravaQtdConferidaItem(ctx.db, itens);
        } catch (const std::exception &e) {
            mensagem = u"ERRO ao atualizar quantidade e valor total do produto com base na "
                       "quantidade do conferida!\rPedido: "_s +
                       centralFinCampo(itens, "COD_PED") + u", Item: "_s +
                       centralFinCampo(itens, "ITEM") + u"\r\rMsg.Original: "_s +
                       db::originalMessage(e);
            ok = false;
            break;
        }
    }
    if (itens.BookmarkValid(marca))
        itens.GotoBookmark(marca);
    return ok;
}

} // namespace tarvo::sales
