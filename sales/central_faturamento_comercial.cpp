#include "sales/central_faturamento_comercial.h"
#include "sales/central_faturamento_listas.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "sales/comissao_item.h"
#include "sales/regras_pedido.h"
#include "sales/saldo_verba_vendedor.h"
#include "sales/verificacoes_pedido.h"
#include "sales/volumes_pedido.h"
#include "stock/product_helpers.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString centralComCampo(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsString().trimmed();
}

int centralComInteiro(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsInteger();
}

double centralComNumero(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsFloat();
}

// Quantities compare at the lists' three decimals.
double centralComQtd(double valor)
{
    return ArredondaValor(valor, 3);
}

// A quotient is whole when its 15-digit writing has no decimal separator.
bool centralComInteira(double quociente)
{
    return !QString::number(quociente, 'g', 15).contains(u'.');
}

void centralComResultado(db::Dataset &itens, const QString &texto)
{
    itens.FieldByName(u"VALIDACAO_REGRAS_COMERCIAIS"_s).SetValue(texto);
}

// An edited item row gets the value; a browsed one is edited and posted.
void centralComPoe(db::Dataset &itens, const char *nome, const QVariant &valor)
{
    const bool navegando = itens.State() == db::DatasetState::Browse;
    if (navegando)
        itens.Edit();
    itens.FieldByName(QString::fromLatin1(nome)).SetValue(valor);
    if (navegando)
        itens.Post();
}

// The order's links gathered by an earlier run leave the list before its items are checked again.
void centralComRemoveLotes(ContextoValidacaoCentral &ctx)
{
    db::Dataset &itens = ctx.cdsItens;
    db::Dataset &lotes = ctx.cdsLoteValidade;
    const int company = centralComInteiro(ctx.cdsPedidos, "COD_EMP");
    const int order = centralComInteiro(ctx.cdsPedidos, "COD_PED");
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const int item = centralComInteiro(itens, "ITEM");
        lotes.First();
        while (!lotes.Eof()) {
            if (centralComInteiro(lotes, "COD_EMP") == company &&
                centralComInteiro(lotes, "COD_PED") == order &&
                centralComInteiro(lotes, "ITEM") == item)
                lotes.Delete();
            else
                lotes.Next();
        }
    }
}

QString centralComErroQtdConferida(const db::Dataset &itens, const QString &variante,
                                   const std::exception &e)
{
    return u"ERRO ao atualizar quantidade e valor total do produto com base na quantidade do "
           "conferida!"_s +
           variante + u"\rPedido: "_s + centralComCampo(itens, "COD_PED") + u", Item: "_s +
           centralComCampo(itens, "ITEM") + u"\r\rMsg.Original: "_s + db::originalMessage(e);
}

} // namespace

bool ValidaRegrasComerciaisPedido(ContextoValidacaoCentral &ctx, QString &flag, QString &mensagem,
                                  EstadoItensCentral &estado)
{
    const db::Dataset &p = ctx.cdsPedidos;
    const ParametrosValidacaoCentral &param = ctx.param;
    const int company = centralComInteiro(p, "COD_EMP");
    const int order = centralComInteiro(p, "COD_PED");
    const double valor = ArredondaValor(centralComNumero(p, "VR_PEDIDO"), 2);
    const auto falha = [&](const QString &texto, const QString &liberacao) {
        mensagem = texto;
        flag = liberacao;
        return false;
    };
    const auto fixo = [&](const char *texto, const char *liberacao) {
        return falha(QString::fromUtf8(texto), QString::fromLatin1(liberacao));
    };
    mensagem.clear();
    flag.clear();

    if (centralComCampo(p, "APELIDO_TIPO_MOVTO") == u"PED RASCUNHO AFV"_s)
        return fixo("Não é permitido finalizar um Pedido Rascunho AFV", "N");
    if (centralComInteiro(p, "COD_PAGTO") == 0)
        return fixo("Não informada a condição de pagamento para o pedido", "N");
    if (centralComInteiro(p, "COD_VEND") == 0)
        return fixo("Não informado o vendedor para o pedido", "N");
    if (param.OBRIG_DIG_CXA_PAL == u"S"_s && centralComCampo(p, "CXA_PAL").isEmpty())
        return fixo("Não informado o CXA/PAL para o pedido", "N");
    if (param.TOT_PED_ZERO == u"N"_s && valor == 0)
        return fixo("Valor total do pedido não pode ser igual a 0,00", "N");
    if (param.HABTRCDEV == u"S"_s && valor < 0)
        return fixo("Venda não permitida! O pedido possui mais devoluções do que venda ou troca",
                    "N");
    if (param.OBG_LOTE_FAT == u"S"_s && centralComInteiro(p, "COD_LOTE") == 0)
        return fixo("Necessário vincular o pedido a um lote para faturar", "N");
    if (centralComCampo(p, "PED_BLOQUEADO_TPMOVTO") == u"S"_s &&
        centralComCampo(p, "VAL_TIPO_MOVTO") == u"N"_s)
        return fixo("Necessário desbloquear o pedido, por conta do tipo de movimento utilizado",
                    "S");
    if (param.HAB_SEPARAUTOMAT == u"S"_s && param.HAB_ETIQUETAS_VOLUME == u"S"_s &&
        centralComCampo(p, "VOLUME").isEmpty())
        return fixo("Não informada a quantidade de volumes para o pedido", "");
    QString texto;
    if (!VerificaSituacaoPedido(ctx.db, company, order, texto))
        return falha(texto, u"N"_s);
    const QDate entrega = p.FieldByName(u"DT_ENTREGA"_s).AsDate();
    if (centralComCampo(p, "VAL_DT_ENTREGA") == u"N"_s &&
        !ValidaDataEntrega(ctx.db, param, company, order, p.FieldByName(u"DATA"_s).AsDate(),
                           entrega, texto))
        return falha(texto, u"S"_s);
    if (centralComCampo(p, "VAL_ITINERARIO_DT_ENTREGA") == u"N"_s &&
        !ValidaDiaItinerario(p, entrega, texto))
        return falha(texto, u"S"_s);
    if (param.FINALIZA_PED_VENDA_WMS == u"S"_s) {
        QString falhaWms;
        const bool liberado = stock::DocumentoIntegradoWMS(
            ctx.db, QString::number(company) + QString::number(order), u"S"_s, falhaWms);
        if (!falhaWms.isEmpty())
            ctx.avisos << falhaWms;
        if (!liberado)
            return fixo("Documento não liberado pelo processo do WMS - Via Express!", "N");
    }
    QString flagItens;
    if (!ValidaRegrasComerciaisItens(ctx, flagItens, texto, estado))
        return falha(texto, flagItens);
    if (centralComCampo(p, "VAL_VLR_MINIMO") == u"N"_s &&
        !ValidaValorMinimo(ctx.db, param, company, centralComInteiro(p, "COD_CLI"), valor, texto))
        return falha(texto, u"S"_s);
    return true;
}

bool ValidaRegrasComerciaisItens(ContextoValidacaoCentral &ctx, QString &flag, QString &mensagem,
                                 EstadoItensCentral &estado)
{
    const db::Dataset &p = ctx.cdsPedidos;
    const ParametrosValidacaoCentral &param = ctx.param;
    db::Dataset &itens = ctx.cdsItens;
    const int company = centralComInteiro(p, "COD_EMP");
    const int order = centralComInteiro(p, "COD_PED");
    mensagem.clear();
    flag.clear();

    int bonificado = 0;
    if (param.HAB_TIPO_BONIFICACAO > 0 &&
        !RetornaPedidoBonificadoVinculado(ctx.db, company, order, 0, bonificado, mensagem)) {
        ctx.avisos << mensagem;
        ctx.central.ExibeAguarde(true, mensagem);
        return false;
    }

    centralComRemoveLotes(ctx);

    const bool usaVerba = centralComCampo(p, "HAB_VERBACOMERCIAL") == u"S"_s &&
                          centralComCampo(p, "VAL_VERBA_COMERCIAL") == u"N"_s;
    bool q = false, b = false, v = false, s = false, l = false;
    double totalLista = 0;
    double negociado = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        itens.Edit();
        if (centralComCampo(itens, "CANCELADO") == u"S"_s) {
            centralComResultado(itens, u"OK"_s);
            itens.Post();
            continue;
        }
        QString texto;
        if (!b && !v && !s && !l) {
            const bool ok = ValidaMultiplosItem(ctx, texto);
            centralComResultado(itens, ok ? u"OK"_s : texto);
            q = q || !ok;
        }
        if (bonificado > 0 && !q && !v && !s && !l &&
            centralComCampo(p, "VAL_QTD_PED_BONIF") == u"N"_s) {
            if (centralComQtd(centralComNumero(itens, "QTD_SOLIC")) >
                centralComQtd(centralComNumero(itens, "QTD"))) {
                const QString numero = QString::number(bonificado);
                centralComResultado(
                    itens, u"Pedido gerou bonificação (pedido "_s + numero +
                               u") e produto possui quantidade menor que quantidade solicitada, "
                               "verifique se pedido bonificado n° "_s +
                               numero + u" está de acordo com as regras adotadas"_s);
                b = true;
            } else {
                centralComResultado(itens, u"OK"_s);
            }
        }
        if (param.HAB_PESO_POR_VOLUME == u"S"_s && param.TIPOFORMPED == 4 && !q && !b && !s && !l) {
            const bool ok = ValidaVolumesItem(ctx, texto, estado);
            centralComResultado(itens, ok ? u"OK"_s : texto);
            v = v || !ok;
        }
        if (param.HAB_SEPARAUTOMAT == u"S"_s &&
            centralComCampo(p, "VAL_SEP_AUT_QTD_SOLIC_FAT") == u"N"_s && !q && !b && !v && !l) {
            const bool ok = ValidaQtdConferidaItem(ctx, texto, estado);
            centralComResultado(itens, ok ? u"OK"_s : texto);
            s = s || !ok;
        }
        if (!q && !b && !v && !s) {
            if (centralComCampo(itens, "OBG_LOTE_VALIDADE_MANUAL") != u"S"_s ||
                param.VALIDA_LOTE_VALIDADE_MANUAL != u"S"_s) {
                centralComResultado(itens, u"OK"_s);
            } else {
                const bool ok = ValidaLoteValidadeManual(ctx, texto);
                centralComResultado(itens, ok ? u"OK"_s : texto);
                l = l || !ok;
            }
        }
        if (itens.State() != db::DatasetState::Browse)
            itens.Post();
        if (!q && !b && !v && !s && !l && usaVerba) {
            const double qtd = centralComNumero(itens, "QTD");
            const double lista = centralComNumero(itens, "VR_VENDA_ORIG");
            const double unitario = centralComNumero(itens, "VR_UNIT");
            totalLista += lista * qtd;
            const int regra = centralComInteiro(itens, "REGRA_APLICACAO");
            if (lista > unitario &&
                (centralComCampo(itens, "COD_LSTPRC").isEmpty() || (regra != 1 && regra != 4)))
                negociado += (unitario - lista) * qtd;
        }
        if (estado.falhaGravacao)
            break;
    }
    itens.First();

    // A failed write ends the order with its error: nothing of it is kept.
    if (estado.falhaGravacao) {
        mensagem = estado.erroGravacao;
        return false;
    }
    if (q) {
        mensagem = u"Existem itens com quantidade fora do permitido (fator de conversão/padrão de "
                   "encaixotamento)"_s;
        return false;
    }
    if (b) {
        mensagem = u"Pedido gerou bonificação e existem produtos com quantidadade menor que a "
                   "quantidade solicitada"_s;
        flag = u"S"_s;
        return false;
    }
    if (v) {
        mensagem = u"Existem itens sem apontamento de caixas (volumes)"_s;
        return false;
    }
    if (s) {
        if (estado.qtdConferidaZero) {
            mensagem = u"Existem itens com a quantidade conferida igual a zero"_s;
            return false;
        }
        mensagem = param.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT == u"S"_s
                       ? u"Existem itens com a quantidade conferida diferente da quantidade atual "
                         "do pedido"_s
                       : u"Existem itens com a quantidade conferida diferente da quantidade "
                         "solicitada"_s;
        flag = u"S"_s;
        return false;
    }
    if (l) {
        mensagem = u"Existem itens com inconsistências no vínculo manual com o Lote Validade"_s;
        return false;
    }
    if (!usaVerba)
        return true;
    const int branch = centralComInteiro(p, "COD_DIV");
    const int seller = centralComInteiro(p, "COD_VEND");
    if (!ValidaVerbaComercial(ctx.db, param, company, branch, mensagem,
                              centralComNumero(p, "VLR_LIM_NEG_VB"), ArredondaValor(negociado, 4),
                              seller)) {
        flag = u"S"_s;
        return false;
    }
    double percentual = 0;
    if (!PercentualDeducaoVerba(ctx.db, company, branch, mensagem, percentual,
                                centralComInteiro(p, "TIPO_MOVTO"), seller))
        return false;
    if (percentual > 0) {
        const double deducao = ArredondaValor(percentual / 100 * totalLista * -1, 2);
        if (!ValidaVerbaComercial(ctx.db, param, company, branch, mensagem,
                                  centralComNumero(p, "VLR_LIM_NEG_VB"), deducao, seller)) {
            flag = u"S"_s;
            return false;
        }
    }
    return true;
}

bool ValidaMultiplosItem(ContextoValidacaoCentral &ctx, QString &mensagem)
{
    const db::Dataset &itens = ctx.cdsItens;
    mensagem.clear();
    if (ctx.param.HAB_CONF_FAT_UNID_MULT == u"N"_s ||
        ctx.param.HAB_FAT_FORAMULTIPLOS_FATOR_PE == u"S"_s ||
        centralComCampo(itens, "FAT_OBRGMULTUNDSAUX") == u"N"_s)
        return true;
    const double qtd = centralComNumero(itens, "QTD");
    const double padrao = centralComNumero(itens, "PE_QTD");
    const double fator = centralComNumero(itens, "FATOR");
    if ((padrao > 0 && !centralComInteira(qtd / padrao)) ||
        (fator > 0 && !centralComInteira(qtd / fator))) {
        const QString unid = centralComCampo(itens, "UNID");
        mensagem = u"Não é permitido o faturamento desta quantidade para este produto. Padrão de "
                   "Encaixotamento: "_s +
                   centralComCampo(itens, "PE_UNID") + u" "_s +
                   formatFloat(u"#,###0.000"_s, padrao) + u" "_s + unid +
                   u" Fator de Conversão: "_s + centralComCampo(itens, "FATORUN") + u" "_s +
                   formatFloat(u"#,###0.000"_s, fator) + u" "_s + unid;
        return false;
    }
    return true;
}

bool ValidaVolumesItem(ContextoValidacaoCentral &ctx, QString &mensagem, EstadoItensCentral &estado)
{
    db::Database &db = ctx.db;
    const db::Dataset &itens = ctx.cdsItens;
    const int company = centralComInteiro(itens, "COD_EMP");
    const int order = centralComInteiro(itens, "COD_PED");
    const int item = centralComInteiro(itens, "ITEM");
    const QString produto = centralComCampo(itens, "COD_PROD");
    mensagem.clear();

    int caixas = 0;
    try {
        caixas = db::emSavepoint(db, [&] {
                     return db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ?"
                                      " AND COD_PED = ? AND ITEM = ?"_s,
                                      {company, order, item});
                 }).toInt();
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao validar informação de volumes no produto de código (1) "_s + produto +
                   u". Msg.Original: "_s + db::originalMessage(e);
        return false;
    }
    const int caixasItem = int(centralComNumero(itens, "PE_QTD_PED"));
    if (caixas > 0 && caixas == caixasItem)
        return true;

    double padrao = 0;
    try {
        padrao = db::emSavepoint(db, [&] {
                     return db.scalar(u"SELECT PE_QTD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                      " COD_PROD = ?"_s,
                                      {company, produto.toInt()});
                 }).toDouble();
    } catch (const std::exception &e) {
        mensagem = u"Erro ao realizar pesquisa de quantidade de PE do produto "_s + produto +
                   u"! Msg. Original: "_s + db::originalMessage(e);
        return false;
    }

    if (ctx.param.VALIDA_VOLUME_PESO_PADRAO == u"N"_s &&
        ProdutoFaturaMultiploUnidAux(db, produto.toInt()) && padrao > 0) {
        // The boxes are rebuilt from the box pattern; every write belongs to the order's
        // transaction, which the run undoes when one of them fails.
        const auto falhou = [&](const QString &texto) {
            mensagem = texto;
            estado.falhaGravacao = true;
            estado.erroGravacao = texto;
            return false;
        };
        try {
            db.write(u"DELETE FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ? AND"
                     " ITEM = ?"_s,
                     {company, order, item});
        } catch (const std::exception &e) {
            return falhou(u"ERRO ao remover volumes do pedido! Msg.Original : "_s +
                          db::originalMessage(e));
        }
        try {
            const QDateTime leitura = QDateTime::currentDateTime();
            for (int caixa = 1; caixa <= caixasItem; ++caixa) {
                invoicing::SP_ERP_INSERE_PV_PED_ITEM_VOLUMES(
                    db, {.PCOD_EMP = company,
                         .PCOD_PED = order,
                         .PITEM = item,
                         .PCOD_PROD = produto.toInt(),
                         .PNUM_CAIXA = caixa,
                         .PPESO_CX = padrao,
                         .PCOD_ETIQUETA = produto,
                         .PUSUARIO_CODEBAR = ctx.param.APELIDO,
                         .PDT_HORA_LEITURA = leitura,
                         .PSISTEMA = u"ERP"_s,
                         .PROTINA = u"Central de Faturamento"_s,
                         .PUSUARIO_SEP = ctx.param.COD_USER,
                         .PQTD_ETIQ = 1});
            }
        } catch (const std::exception &e) {
            return falhou(u"Erro ao inserir volumes! Msg. Original: "_s + db::originalMessage(e));
        }
        try {
            db.write(u"UPDATE PV_PED_ITEM SET QTD_VOLUMES_IT = ? WHERE COD_EMP = ? AND"
                     " COD_PED = ? AND ITEM = ?"_s,
                     {caixasItem, company, order, item});
        } catch (const std::exception &e) {
            return falhou(u"Erro ao alterar quantidade de volumes do produto "_s + produto +
                          u", item "_s + QString::number(item) + u"! Msg. Original: "_s +
                          db::originalMessage(e));
        }
        try {
            AtualizaVolumePedido(db, order);
        } catch (const std::exception &e) {
            return falhou(db::originalMessage(e));
        }
        return true;
    }
    if (caixas > 0)
        return true;
    mensagem = u"Item sem apontamento de caixas (volumes)"_s;
    return false;
}

bool ValidaQtdConferidaItem(ContextoValidacaoCentral &ctx, QString &mensagem,
                            EstadoItensCentral &estado)
{
    db::Dataset &itens = ctx.cdsItens;
    const ParametrosValidacaoCentral &param = ctx.param;
    mensagem.clear();
    const QString setor = centralComCampo(itens, "COD_SET_SEP");
    const double qtd = centralComQtd(centralComNumero(itens, "QTD"));
    const double solicitada = centralComQtd(centralComNumero(itens, "QTD_SOLIC"));
    const double conferida = centralComQtd(centralComNumero(itens, "QTDCONF_FAT"));
    const bool multiplos = centralComCampo(itens, "FAT_OBRGMULTUNDSAUX") == u"S"_s;
    const auto dentro = [&](double base) {
        const double tolerancia =
            ArredondaValor(centralComNumero(itens, "PERC_TOLERANCIA_FC") * base / 100, 3);
        return centralComQtd(base - tolerancia) <= conferida &&
               conferida <= centralComQtd(base + tolerancia);
    };
    const QString diferenteSolicitada =
        u"Quantidade conferida diferente da quantidade solicitada"_s;

    if (setor == u"C"_s) {
        centralComPoe(itens, "QTDCONF_FAT", qtd);
        return true;
    }
    if (param.BLOQ_PED_ITEM_N_CONF == u"S"_s && conferida == 0) {
        mensagem = u"Item com quantidade não conferida!"_s;
        estado.qtdConferidaZero = true;
        return false;
    }
    if (setor == u"D"_s) {
        // Without a box pattern the volumes cannot be told from the quantity: the item fails.
        const double padrao = centralComNumero(itens, "PE_QTD");
        if (padrao == 0 || ArredondaValor(qtd / padrao, 6) !=
                               ArredondaValor(centralComNumero(itens, "IT_PED_VOL"), 6)) {
            mensagem = diferenteSolicitada;
            return false;
        }
        centralComPoe(itens, "QTD", conferida);
        return true;
    }
    const bool solicitadaLiga = param.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT == u"S"_s;
    if (solicitadaLiga && param.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT == u"N"_s) {
        if (multiplos ? conferida != solicitada : !dentro(solicitada)) {
            mensagem = diferenteSolicitada;
            return false;
        }
    } else if (solicitadaLiga && param.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT == u"S"_s) {
        if (multiplos ? conferida != qtd : !dentro(qtd)) {
            mensagem = u"Quantidade conferida diferente da quantidade atual do pedido"_s;
            return false;
        }
    } else if (conferida != solicitada) {
        mensagem = diferenteSolicitada;
        return false;
    }
    if (!AtualizaQtdConferida(ctx.db, itens, AlcanceQtdConferida::ItemAtual, mensagem)) {
        ctx.avisos << mensagem;
        ctx.central.ExibeAguarde(true, mensagem);
        estado.falhaGravacao = true;
        estado.erroGravacao = mensagem;
        return false;
    }
    return true;
}

bool ValidaLoteValidadeManual(ContextoValidacaoCentral &ctx, QString &mensagem)
{
    db::Database &db = ctx.db;
    const db::Dataset &itens = ctx.cdsItens;
    db::Dataset &lotes = ctx.cdsLoteValidade;
    const int company = centralComInteiro(itens, "COD_EMP");
    const int order = centralComInteiro(itens, "COD_PED");
    const int item = centralComInteiro(itens, "ITEM");
    mensagem.clear();

    struct VinculoLoteCentral {
        int lote = 0;
        double qtd = 0;
        double saldo = 0;
    };
    QList<VinculoLoteCentral> vinculos;
    try {
        db::emSavepoint(db, [&] {
            QSqlQuery q =
                db.exec(u"SELECT L.NUM_LOTE, L.QTD_UTILIZ_LOTE, COALESCE(V.SLD_FINAL, 0) FROM"
                        " PV_PED_ITEM_LOTVAL L LEFT JOIN CE_LOTEVALIDADE V ON (V.ID_LOTEVALIDADE ="
                        " L.NUM_LOTE) WHERE L.COD_EMP = ? AND L.COD_PED = ? AND L.ITEM = ? AND"
                        " L.TIPO_INCLUSAO = 'M' ORDER BY L.NUM_LOTE"_s,
                        {company, order, item});
            while (q.next())
                vinculos.append({q.value(0).toInt(), centralComQtd(q.value(1).toDouble()),
                                 centralComQtd(q.value(2).toDouble())});
        });
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao pesquisar vínculo com Lote Validade (MANUAL)!\rMsg.Original: "_s +
                   db::originalMessage(e);
        ctx.avisos << mensagem;
        return false;
    }
    if (vinculos.isEmpty()) {
        mensagem = u"Produto não possui lote validade vinculado!"_s;
        return false;
    }
    double total = 0;
    for (const VinculoLoteCentral &v : vinculos) {
        if (v.qtd > v.saldo) {
            mensagem = u"Quantidade vinculada do lote validade ao produto não está mais "
                       "disponível!"_s;
            return false;
        }
        try {
            lotes.Append();
            lotes.FieldByName(u"COD_EMP"_s).SetValue(company);
            lotes.FieldByName(u"COD_PED"_s).SetValue(order);
            lotes.FieldByName(u"ITEM"_s).SetValue(item);
            lotes.FieldByName(u"NUM_LOTE"_s).SetValue(v.lote);
            lotes.FieldByName(u"QTD"_s).SetValue(v.qtd);
            lotes.Post();
        } catch (const std::exception &e) {
            if (lotes.State() != db::DatasetState::Browse)
                lotes.Cancel();
            mensagem = u"ERRO ao atribuir dados ao dataset de LOTE VALIDADE!\rMsg.Original: "_s +
                       db::originalMessage(e);
            ctx.avisos << mensagem;
            return false;
        }
        total = centralComQtd(total + v.qtd);
    }
    const double qtd = centralComQtd(centralComNumero(itens, "QTD"));
    if (total > qtd)
        mensagem = u"Quantidade informada no(s) lote(s) ultrapassa a quantidade do pedido!"_s;
    else if (total < qtd)
        mensagem = u"Quantidade informada no(s) lote(s) é menor que a quantidade do pedido!"_s;
    return mensagem.isEmpty();
}

void GravaQtdConferidaItem(db::Database &db, db::Dataset &itens)
{
    const double conferida = centralComQtd(centralComNumero(itens, "QTDCONF_FAT"));
    const double total = ArredondaValor(centralComNumero(itens, "VR_UNIT") * conferida, 2);
    centralComPoe(itens, "QTD", conferida);
    centralComPoe(itens, "VR_TOTAL", total);
    db::emSavepoint(db, [&] {
        db.write(u"UPDATE PV_PED_ITEM SET QTD = ?, VR_TOTAL = ? WHERE COD_EMP = ? AND"
                 " COD_PED = ? AND ITEM = ?"_s,
                 {conferida, total, centralComInteiro(itens, "COD_EMP"),
                  centralComInteiro(itens, "COD_PED"), centralComInteiro(itens, "ITEM")});
    });
}

bool AtualizaQtdConferida(db::Database &db, db::Dataset &itens, AlcanceQtdConferida alcance,
                          QString &mensagem)
{
    mensagem.clear();
    if (alcance == AlcanceQtdConferida::ItemAtual) {
        try {
            GravaQtdConferidaItem(db, itens);
            return true;
        } catch (const std::exception &e) {
            mensagem = centralComErroQtdConferida(itens, u" - atualização individual"_s, e);
            return false;
        }
    }
    const db::Bookmark marca = itens.GetBookmark();
    bool ok = true;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const double conferida = centralComQtd(centralComNumero(itens, "QTDCONF_FAT"));
        if (conferida <= 0 || conferida == centralComQtd(centralComNumero(itens, "QTD")))
            continue;
        try {
            GravaQtdConferidaItem(db, itens);
        } catch (const std::exception &e) {
            mensagem = centralComErroQtdConferida(itens, QString(), e);
            ok = false;
            break;
        }
    }
    if (itens.BookmarkValid(marca))
        itens.GotoBookmark(marca);
    return ok;
}

bool ValidaVerbaComercial(db::Database &db, const ParametrosValidacaoCentral &param, int company,
                          int branch, QString &mensagem, double limiteNegativo, double valor,
                          int seller)
{
    mensagem.clear();
    const double limite = limiteNegativo < 0 ? ArredondaValor(limiteNegativo, 4) : 0.0;
    if (limite == 0 && param.BLOQ_VDA_SLDVERBA == u"N"_s)
        return true;
    if (valor == 0)
        return true;
    double gerada = 0;
    try {
        // A difference per unit, as the allowance has always summed it.
        gerada = db::emSavepoint(db, [&] {
                     return db.scalar(
                         u"SELECT SUM(I.VR_UNIT - I.VR_VENDA_ORIG) FROM PV_PED_ITEM I INNER JOIN"
                         " PV_PEDIDO P ON (P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED)"
                         " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.SITUACAO = 'A' AND"
                         " P.COD_VEND = ? AND I.VR_UNIT <> I.VR_VENDA_ORIG AND"
                         " I.CANCELADO = 'N'"_s,
                         {company, branch, seller});
                 }).toDouble();
    } catch (const std::exception &) {
        mensagem = u"ERRO ao realizar pesquisa de total da verba gerada nos títulos anteriores "
                   "do vendedor código: "_s +
                   QString::number(seller);
        return false;
    }
    double saldo = 0;
    try {
        VerbaComercialVendedor verba;
        db::emSavepoint(db, [&] { verba.ConsultaSaldoVerbaVendedor(db, company, seller); });
        saldo = verba.SaldoVerba().toDouble();
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao consultar saldo da verba comercial do vendedor código: "_s +
                   QString::number(seller) + u". Msg.Original: "_s + db::originalMessage(e);
        return false;
    }
    const double d = ArredondaValor(valor + gerada, 4);
    const bool bloqueia =
        limite < 0 ? ArredondaValor(saldo + d, 4) < limite : (d < 0 && saldo < -d);
    if (bloqueia) {
        mensagem = u"Pedido bloqueado por saldo da Verba Comercial"_s;
        return false;
    }
    return true;
}

bool PercentualDeducaoVerba(db::Database &db, int company, int branch, QString &mensagem,
                            double &percentual, int movementType, int seller)
{
    mensagem.clear();
    percentual = 0;
    try {
        percentual = db::emSavepoint(
            db, [&] { return RetornaPercDeducaoVerba(db, company, branch, seller, movementType); });
        return true;
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao pesquisar cadastro de dedução de verba comercial x tipo de movimento "
                   "para o vendedor "_s +
                   QString::number(seller) + u". Msg.Original: "_s + db::originalMessage(e);
        return false;
    }
}

} // namespace tarvo::sales
