#include "sales/gravacao_pedido.h"

#include "sales/gravacao_pedido_passos.h"

#include "framework/app/step_log.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "invoicing/tributos_pedido.h"
#include "payables/despesa_pedido.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "sales/bonificacao_pedido.h"
#include "sales/comissao_item.h"
#include "sales/entrada_item_pedido.h"
#include "sales/escritores_pedido.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/finalizacao_pedido.h"
#include "sales/kits_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/lotes_medicamento_pedido.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/regras_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/totais_pedido.h"
#include "sales/validacao_credito.h"
#include "sales/volumes_pedido.h"
#include "stock/lot_rules.h"
#include "stock/stock_rules.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <utility>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace gravacao {

Gravacao::Gravacao(ContextoGravacaoPedido &ctx)
    : ctx_(ctx), dm_(ctx.dm), db_(ctx.dm.Connection()), ped_(ctx.dm.tbPedido),
      itens_(ctx.dm.tbPed_item), crp_(ctx.dm.Connection()), cpg_(&ctx.dm.Connection()),
      cpgItens_(&ctx.dm.Connection()), produtos_(ctx.dm.Connection())
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    usuario_ = user.name;
    apelido_ = user.nickname;
    codUsuario_ = user.userCode;
}

void Gravacao::rastro(const QString &step)
{
    if (ctx_.estado.LogDesempenhoPedido != u"S"_s)
        return;
    try {
        app::GravaLogDesempenho(u"GRAVAR PEDIDO"_s, usuario_, step);
    } catch (const std::exception &) {
        // The trace is a diagnosis aid: a full disk must not stop the sale.
    }
}

void Gravacao::passo(const QString &prefixo, const QString &pedido, const QString &rastroNome,
                     const std::function<void()> &body)
{
    try {
        body();
    } catch (const FalhaPasso &) {
        throw;
    } catch (const db::AbortError &) {
        throw FalhaPasso{prefixo + kAbortado, pedido};
    } catch (const std::exception &e) {
        throw FalhaPasso{prefixo + db::originalMessage(e), pedido};
    }
    if (!rastroNome.isEmpty())
        rastro(rastroNome);
}

void Gravacao::setHeader(const char *field, const QVariant &value)
{
    ped_.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

void Gravacao::setItem(const char *field, const QVariant &value)
{
    db::Field *f = itens_.FindField(QString::fromLatin1(field));
    if (!f)
        return;
    const bool editing =
        itens_.State() == db::DatasetState::Edit || itens_.State() == db::DatasetState::Insert;
    if (!editing)
        itens_.Edit();
    f->SetValue(value);
    if (!editing)
        itens_.Post();
}

// --------------------------------------------------------------------------- A. preparation

bool Gravacao::prepara()
{
    const int company = empresa();
    p_ = ParametrosGravacao::le(db_, company);
    QString texto;
    if (!CarregaTipoMovimentoPedido(db_, company, ped_.FieldByName(u"TIPO_MOVTO"_s).AsInteger(),
                                    movto_, texto))
        throw FalhaPasso{texto, codPedTexto()};
    regras_.comissaoProduto = p_.itens.comissaoProduto;
    regras_.comissaoDesconto = p_.itens.comissaoDesconto;
    regras_.tipoDescontoComissao = p_.itens.tipoDescontoComissao;
    regras_.tipoBonificacao = p_.itens.tipoBonificacao;
    regras_.flagCusto = p_.itens.flagCusto;

    // 1-2.
    setHeader("USUARIO", apelido_);
    statusItens_ = u"A"_s;
    rastro(u"INICIO"_s);
    passo(u"Erro ao recalcular os valores do pedido de venda. Msg.Original: "_s, codPedTexto(),
          u"RECALCULO_VR_PEDIDO"_s, [&] { RecalculaValoresPedido(dm_); });
    valorRecalculado_ = ped_.FieldByName(u"VR_PEDIDO"_s).AsFloat();

    // 3-5.
    if (ctx_.variante4 && p_.formulario("4") && p_.HAB_SEPARAUTOMAT == u"N"_s &&
        p_.HABDESAB_TIPO_LIBERACAO == u"S"_s && p_.HAB_PESO_POR_VOLUME == u"N"_s)
        setHeader("TIPO_LIBERACAO", ctx_.tipoLiberacaoVariante4);
    ctx_.estado.PedidosGerados.clear();
    QString obs = ctx_.observacao;
    obs.remove(u'<').remove(u'>');
    setHeader("OBS", obs.isEmpty() ? QVariant() : QVariant(obs));
    if (p_.CALCAUTVOLUME_CXAPALET == u"S"_s) {
        const QString cxapal = ped_.FieldByName(u"CXAPAL"_s).AsString();
        if (cxapal.contains(u'/'))
            setHeader("VOLUME", ContaVolumesCaixaPalete(cxapal));
        else if (!cxapal.trimmed().isEmpty())
            setHeader("VOLUME", u"1"_s);
    }

    // 6. The tax data are loaded where the items are written (GravaInfoFiscalItemPedido).
    if (p_.itens.tributos) {
        passo(u"Erro ao carregar os dados fiscais do pedido de venda. Msg.Original: "_s,
              codPedTexto(), u"POS_DADOS_IMPOSTO"_s, [&] {
                  const DadosFiscaisPedido d = CarregaDadosFiscaisPedido(db_, ped_);
                  ctx_.estado.UFCliente = d.UF;
                  ctx_.estado.EppMeCliente = d.EPP_ME;
                  ctx_.estado.TratamentoFiscalVenda = d.tratamento;
              });
    }

    // 7. Bonus orders linked to this one.
    if (p_.itens.tipoBonificacao > 0) {
        QVariant bonificado;
        passo(u"Erro ao pesquisar pedidos bonificados vinculados. Msg.Original: "_s, codPedTexto(),
              u"VERIFIC_PED_BONIF_VINC"_s, [&] {
                  bonificado = db_.scalar(u"SELECT COD_PED_BON FROM PV_PEDIDO_BONIF WHERE "
                                          "COD_EMP = ? AND COD_PED_ORIG = ? ORDER BY COD_PED_BON"_s,
                                          {company, ped_.FieldByName(u"COD_PED"_s).AsInteger()});
              });
        if (!bonificado.isNull()) {
            QStringList produtos;
            const db::Bookmark mark = itens_.GetBookmark();
            for (itens_.First(); !itens_.Eof(); itens_.Next())
                if (itens_.FieldByName(u"QTD_SOLIC"_s).AsFloat() >
                    itens_.FieldByName(u"QTD"_s).AsFloat())
                    produtos << itens_.FieldByName(u"COD_PROD"_s).AsString().trimmed();
            if (itens_.BookmarkValid(mark))
                itens_.GotoBookmark(mark);
            rastro(u"WHILE_VERIF_ITENS_MENOR_QTD_SOLIC"_s);
            if (!produtos.isEmpty() &&
                !ConfirmacaoSistema(
                    usuario_ + u": produto(s) de código "_s + produtos.join(u", "_s) +
                        u" com bonificação e quantidade menor que quantidade solicitada, "
                        "verifique se pedido bonificado n° "_s +
                        bonificado.toString() +
                        u" está de acordo com as regras adotadas. Deseja prosseguir mesmo "
                        "assim? "_s,
                    u"N"_s))
                return false;
        }
    }

    // 8. The branch's logistic-unit labels, which the volume writer finishes.
    passo(u"Erro ao pesquisar parâmetros ZodeZev da Filial. Msg. Orig.: "_s, codPedTexto(),
          u"CARREG_PARAM_CODEBAR"_s, [&] {
              geraUA_ = false;
              if (dm_.tbVolumes2.Active() && !dm_.tbVolumes2.IsEmpty())
                  geraUA_ =
                      flagDe(db_.scalar(u"SELECT GERA_UA FROM LG_CODEBAR_PARAM WHERE "
                                        "COD_EMP = ? AND COD_DIV = ?"_s,
                                        {company, ped_.FieldByName(u"COD_DIV"_s).AsInteger()})) ==
                      u"S"_s;
          });
    transacaoEstoque_ = ControlaTransacaoMovEstoque(db_);
    return true;
}

// The chain approved the credit before the transaction began; the figures that decide are
// those read here, with the customer locked until the receivable is written and committed.
void Gravacao::confereCredito()
{
    if (!confereCredito_)
        return;
    ResultadoCredito r;
    passo(
        u"Erro ao validar o crédito do cliente! Msg. Original: "_s, codPedTexto(), QString(), [&] {
            r = ValidaCreditoNaTransacao(db_, empresa(), ped_.FieldByName(u"COD_CLI"_s).AsInteger(),
                                         ped_.FieldByName(u"VR_PEDIDO"_s).AsFloat());
        });
    if (!r.aprovado)
        throw CreditoRecusado{r.motivo};
}

void Gravacao::abreCondicao()
{
    if (cpg_.Active())
        return;
    const QVariantList key{empresa(), ped_.FieldByName(u"COD_PAGTO"_s).AsInteger()};
    cpg_.setSql(u"SELECT * FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s);
    cpg_.setParams(key);
    cpg_.Open();
    cpgItens_.setSql(
        u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = ? AND COD_PAGTO = ? ORDER BY PARCELA"_s);
    cpgItens_.setParams(key);
    cpgItens_.Open();
}

void Gravacao::geraTituloReceber(const QString &marcaNumero)
{
    db::Dataset *parcelas =
        dm_.tbpedido_parc.Active() && !dm_.tbpedido_parc.IsEmpty() ? &dm_.tbpedido_parc : nullptr;
    receivables::GeraTituloReceberPedido(crp_, ped_, cpg_, cpgItens_, marcaNumero, numero_,
                                         parcelas);
}

// The sale's posting to the commercial allowance, then the movement type's deduction.
void Gravacao::verbaComercial(const QString &prefixo)
{
    const int filial = ped_.FieldByName(u"COD_DIV"_s).AsInteger();
    if (habVenda())
        passo(prefixo, codPedTexto(), u"INC_VERBA"_s,
              [&] { payables::SP_ERP_INCVBEXTRATO_PEDVDA(db_, empresa(), filial, numero_); });
    passo(prefixo, codPedTexto(), u"INC_VERBA_DED_TIPOMOVTO"_s,
          [&] { payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA(db_, empresa(), filial, numero_); });
}

void Gravacao::calculaComissaoMargem()
{
    passo(u"Erro ao calcular comissão por faixa de Margem de Lucro! Msg.Original: "_s,
          numeroTexto(), QString(), [&] {
              comissaoMargem_ = CalculaComissaoMargemLucro(
                  dm_, ped_.FieldByName(u"COD_VEND"_s).AsInteger(),
                  ped_.FieldByName(u"COD_CLI"_s).AsInteger(), valorRecalculado_);
          });
}

void Gravacao::baixaSaldoEtiquetas()
{
    const QString prefixo = u"Erro: Não foi possível vincular volumes codebar faturamento "
                            "pedido. (cod 12) Mensagem Original : "_s;
    QString texto;
    bool ok = false;
    passo(prefixo, numeroTexto(), u"HAB_BAIXASLD_ETIQCODEBAR_VIAFAT"_s,
          [&] { ok = BaixaSaldoEtiquetaCodebarPedido(db_, empresa(), numero_, texto); });
    if (!ok)
        throw FalhaPasso{prefixo + texto, numeroTexto()};
}

void Gravacao::statusFaturamento(const QString &pedido)
{
    QString erro;
    bool ok = false;
    passo(QString(), pedido, QString(), [&] {
        ok = AtualizaStatusFaturamentoPedido(db_, empresa(), numero_, erro);
    });
    if (!ok)
        throw FalhaPasso{erro, pedido};
    rastro(u"ATUALIZA_PV_PEDIDO_FATURAMENTO"_s);
}

// The payable of the discount goes with the order: a failure leaves neither behind.
void Gravacao::despesaDesconto(const QString &prefixo, const QString &pedido)
{
    if (situacao("F") && descontoOrdem_ > 0 && habVenda())
        passo(prefixo, pedido, u"INSERE_DESPESA"_s,
              [&] { Cria_despesa(db_, ped_, numero_, descontoOrdem_); });
}

// --------------------------------------------------------------------------- B. new order

void Gravacao::gravaNovo()
{
    const int company = empresa();
    passo(u"Erro na inicialização da transação do pedido (cod 00) Msg.Original: "_s, codPedTexto(),
          u"INICIA_TRANSACAO"_s, [&] { abreTransacao(); });
    confereCredito();
    setHeader("AUTORIZACAO", habVenda() ? QVariant() : QVariant(u"SEMGERVDA"_s));
    calculaComissaoMargem();
    if (habVenda())
        leNegociacoes();

    // 0 or unset: no limit on the items of one order.
    const int limite = p_.QTD_ITEM_PED;
    if (p_.itens.tributos)
        leContextoTributos();
    travaEstoque();
    contador_ = 1;
    rateiaFrete();
    for (itens_.First(); !itens_.Eof();) {
        if (contador_ == 1)
            abreOrdem();
        gravaItemNovo();
        itens_.Next();
        ++contador_;
        if (limite > 0 && limite < contador_) {
            fechaOrdem(false);
            contador_ = 1;
        }
    }
    if (contador_ > 1) {
        rastro(u"BEGIN_TRAN"_s);
        fechaOrdem(true);
    }

    // Once, with the last order: linked returns and the bonus order, in the same transaction.
    if ((situacao("A") || situacao("P")) && habVenda() && ctx_.variante4 &&
        ctx_.gravaDevolucoesVinculadas && numero_ > 0)
        passo(u"Erro ao vincular as devoluções ao pedido. Msg.Original: "_s, numeroTexto(),
              u"OBTEM_DESCONTO"_s, [&] { ctx_.gravaDevolucoesVinculadas(numero_); });
    if (p_.formulario("9") && numero_ > 0)
        passo(u"Erro ao gerar o pedido bonificado. Msg.Original: "_s, numeroTexto(),
              u"INSERE_BONIFIC"_s, [&] {
                  PRC_ERP_INSERE_BONIF(db_, company, numero_, u"S"_s);
              });
    passo(
        u"Erro ao armazenar informações COMMIT no banco de dados (cod 019) Mensagem Original : "_s,
        codPedTexto(), u"COMMIT"_s, [&] { tx_->commit(); });
}

void Gravacao::abreOrdem()
{
    ordem_.clear();
    itensOrdem_ = 0;
    // The batch rules place the order in its digitation batch, under the batch's lock.
    const int lote = ctx_.entraNoLoteDigitacao ? ped_.FieldByName(u"COD_LOTE"_s).AsInteger() : 0;
    const QVariant posicaoMostrada = ped_.FieldByName(u"SEQ_ENTREGA"_s).Value();
    if (lote > 0) {
        setHeader("COD_LOTE", QVariant(QMetaType(QMetaType::Int)));
        setHeader("SEQ_ENTREGA", QVariant(QMetaType(QMetaType::Int)));
    }
    try {
        passo(u"Erro na atualização do mestre do pedido de venda (cod 01) Msg.Original: "_s,
              codPedTexto(), u"INJETA_PEDIDO"_s, [&] {
                  numero_ = InjetaPedido(db_, ped_, ctx_.estado.NumeroPedidoGravado);
                  ctx_.estado.NumeroPedidoGravado = numero_;
                  gerados_ << numeroTexto();
                  ctx_.estado.PedidosGerados = gerados_.join(u", "_s);
              });
    } catch (...) {
        // The clerk's order keeps its batch for the next try.
        if (lote > 0) {
            setHeader("COD_LOTE", lote);
            setHeader("SEQ_ENTREGA", posicaoMostrada);
        }
        throw;
    }
    if (lote > 0) {
        setHeader("COD_LOTE", lote);
        passo(u"Erro ao incluir o pedido no lote de digitação. Msg.Original: "_s, numeroTexto(),
              u"LOTE_DIGITACAO"_s,
              [&] { setHeader("SEQ_ENTREGA", ctx_.entraNoLoteDigitacao(numero_, lote)); });
    }
    if (flagDe(ped_.FieldByName(u"FLAG_EC"_s).Value()) != u"S"_s) {
        const QString prefixo = u"ERRO ao gravar endereço do pedido de venda!\rMsg.Original: "_s;
        const bool semEndereco = ped_.FieldByName(u"COD_ENDERECO"_s).AsInteger() <= 0;
        if (semEndereco && ctx_.carregaEnderecos && !ctx_.carregaEnderecos())
            throw FalhaPasso{prefixo + kAbortado, codPedTexto()};
        passo(prefixo, codPedTexto(), u"INJETA_ENDERECO_PEDIDO"_s, [&] {
            if (!ctx_.enderecos || !ctx_.enderecos->Active() || ctx_.enderecos->IsEmpty())
                return;
            InjetaEnderecoPedido(db_, ped_, *ctx_.enderecos, numero_);
            // The header went in before the reload: it names the address just written, which
            // the delivery batches and the order's address details look up by its code.
            if (semEndereco)
                db_.exec(u"UPDATE PV_PEDIDO SET COD_ENDERECO = ? WHERE COD_EMP = ? AND"
                         " COD_PED = ?"_s,
                         {ctx_.enderecos->FieldByName(u"COD_ENDERECO"_s).Value(), empresa(),
                          numero_});
        });
    }
    passo(u"ERRO ao gravar parcelas do pedido de venda!\rMsg.Original: "_s, codPedTexto(),
          u"INJETA_PARCELAS_PEDIDO"_s, [&] {
              if (dm_.tbpedido_parc.Active())
                  InjetaParcelasPedido(db_, empresa(), dm_.tbpedido_parc, numero_);
          });
    if (dm_.cdsComposicoesPed.Active() && dm_.cdsItensComposicoesPed.Active()) {
        QString erro;
        if (!GravaComposicoesKitPedido(dm_, numero_, erro))
            throw FalhaPasso{u"ERRO ao gravar Composição de Kit!\rMsg.Original: "_s + erro,
                             codPedTexto()};
        rastro(u"INSERE_PV_PED_KIT"_s);
    }
}

void Gravacao::comissoesItem()
{
    // The value band asks only items without a commission of their own.
    const QString lista = itens_.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed();
    const auto zero = [&](const char *f) {
        return itens_.FieldByName(QString::fromLatin1(f)).AsFloat() == 0;
    };
    if (!lista.isEmpty() && zero("SENHA_NEGOC_ESPECIFICA") && zero("COMISSAODIFVDRPRD") &&
        zero("COMISSAODIFVDRDESC") && zero("COMISSAO")) {
        passo(u"Erro ao calcular comissão por faixa de valor vendido! Msg.Original: "_s,
              numeroTexto(), u"COMISSAO_FAIXA_VALOR"_s, [&] {
                  const double c = ConsultaComissaoFaixaValor(
                      db_, empresa(), produto(), lista, itens_.FieldByName(u"VR_UNIT"_s).AsFloat());
                  if (c > 0)
                      setItem("COMISSAO", c);
              });
    }
    if (p_.itens.comissaoMargem) {
        if (comissaoMargem_ > 0)
            setItem("COMISSAO", comissaoMargem_);
        rastro(u"COMISSAO_FAIXA_MARGEM_LUCRO_UPDATE"_s);
    }
}

QList<std::pair<int, double>> Gravacao::lotesEscolhidos()
{
    QList<std::pair<int, double>> lotes;
    db::Dataset &l = dm_.tbItemLoteValidade;
    if (!l.Active() || l.IsEmpty())
        return lotes;
    for (l.First(); !l.Eof(); l.Next())
        lotes.append({l.FieldByName(u"NUM_LOTE"_s).AsInteger(),
                      l.FieldByName(u"QTD_UTILIZ_LOTE"_s).AsFloat()});
    return lotes;
}

// The item row, then its volumes, medicine batches, tax row and manual batch links.
void Gravacao::injetaItemComDependentes()
{
    const invoicing::ValoresItemPedido gravados = InjetaItemPedido(db_, itens_, numero_);
    db::Dataset &volumes = dm_.tbVolumes2;
    // A rewritten order keeps its stored volumes unless the weighed-box entry holds them.
    const bool volumesDaLista = novo_ || ctx_.variante9;
    if (volumesDaLista && volumes.Active() && !volumes.IsEmpty()) {
        const double peso = InjetaVolumesItem(db_, volumes, numero_);
        if (ctx_.variante9 &&
            ArredondaValor(peso, 3) != ArredondaValor(itens_.FieldByName(u"QTD"_s).AsFloat(), 3)) {
            RegistraErroPedido(u"Item "_s + itens_.FieldByName(u"ITEM"_s).AsString() +
                                   u" necessita de manutenção quanto ao peso dos volumes em "
                                   "relação a quantidade total do item."_s,
                               codPedTexto());
            db::Abort();
        }
        if (geraUA_) {
            PRC_ERP_CB_FINALIZA_ETIQUETA_UA(db_, empresa(), numero_, produto());
        }
    }
    // The item's medicine batches are rewritten from the entry's list (read when the item
    // became current); a cancelled item's go with the save, not when it was cancelled.
    if (ctx_.variante10) {
        ExcluiLotesItem(db_, empresa(), numero_, itens_.FieldByName(u"ITEM"_s).AsInteger());
        if (!itemCancelado() && dm_.tbLoteMed.Active() && !dm_.tbLoteMed.IsEmpty())
            InjetaLotesMedicamentoItem(db_, dm_.tbLoteMed, numero_);
    }
    const bool naoCancelado = flagDe(itens_.FieldByName(u"CANCELADO"_s).Value()) == u"N"_s;
    if (p_.itens.tributos && naoCancelado) {
        if (!tributos_)
            leContextoTributos();
        const int item = itens_.FieldByName(u"ITEM"_s).AsInteger();
        // The item's taxes take its values as just written, without reading its row back.
        tributos_->itens.insert(item, gravados);
        // Its own message is not read: the tax rows are completed at invoicing.
        QString mensagem;
        invoicing::GravaInfoFiscalItemPedido(
            db_, *tributos_, ctx_.estado.TratamentoFiscalVenda, produto(), ctx_.estado.UFCliente,
            item, numero_, ctx_.estado.EppMeCliente,
            ped_.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), mensagem);
    }
    if (naoCancelado)
        for (const auto &[lote, qtd] : lotesEscolhidos())
            stock::InsereItemPedidoLoteValidade(db_, empresa(), produto(), numero_,
                                                itens_.FieldByName(u"ITEM"_s).AsInteger(), lote,
                                                qtd, u"M"_s);
}

// Read inside the save's transaction, with every product of the order, before the items are
// written (the items' cursor is left where it was). A failure is the items' own.
void Gravacao::leContextoTributos()
{
    passo(u"Erro ao salvar o item (cod 02) Msg.Original: "_s, codPedTexto(), QString(),
          [&] { leContextoTributosPedido(); });
}

void Gravacao::leContextoTributosPedido()
{
    QSet<int> codigos;
    const db::Bookmark mark = itens_.GetBookmark();
    for (itens_.First(); !itens_.Eof(); itens_.Next())
        codigos.insert(produto());
    if (itens_.BookmarkValid(mark))
        itens_.GotoBookmark(mark);
    QList<int> produtos(codigos.begin(), codigos.end());
    std::sort(produtos.begin(), produtos.end());
    tributos_ = invoicing::ContextoTributosPedido::le(
        db_, empresa(), ped_.FieldByName(u"COD_DIV"_s).AsInteger(),
        ped_.FieldByName(u"COD_CLI"_s).AsInteger(), ctx_.estado.UFCliente,
        ctx_.estado.TratamentoFiscalVenda, produtos);
}

void Gravacao::ultimoPreco()
{
    // Cancelled items take part too: the customer was quoted that price.
    const int customer = ped_.FieldByName(u"COD_CLI"_s).AsInteger();
    const double preco = ArredondaValor(itens_.FieldByName(u"VR_UNIT"_s).AsFloat(), 2);
    const double qtd = ArredondaValor(itens_.FieldByName(u"QTD"_s).AsFloat(), 3);
    const QDateTime agora = db::DataHoraServidor(db_);
    QSqlQuery q = db_.exec(u"UPDATE PV_ULTPRECO SET VR_ANTER = VR_VENDA, VR_VENDA = ?, DATA = ?, "
                           "QTD = ? WHERE COD_CLI = ? AND COD_PROD = ?"_s,
                           {preco, agora, qtd, customer, produto()});
    if (q.numRowsAffected() == 0)
        db_.exec(u"INSERT INTO PV_ULTPRECO (COD_CLI, COD_PROD, VR_VENDA, VR_ANTER, DATA, QTD) "
                 "VALUES (?, ?, ?, 0, ?, ?)"_s,
                 {customer, produto(), preco, agora, qtd});
}

void Gravacao::leNegociacoes()
{
    QList<int> codigos;
    for (itens_.First(); !itens_.Eof(); itens_.Next())
        codigos << produto();
    negociacoes_.emplace(db_, empresa(), ctx_.clienteDigitado, codigos);
}

void Gravacao::encerraNegociacao()
{
    if (negociacoes_)
        negociacoes_->Encerra(produto());
    else
        EncerraNegociacaoPreco(db_, empresa(), ctx_.clienteDigitado, produto());
}

// Before any item moves: a desk saving the same products in another order waits for this one
// instead of deadlocking with it.
void Gravacao::travaEstoque()
{
    if (!situacao("F") || flagDe(movto_.HAB_ESTOQUE) != u"S"_s)
        return;
    QList<int> produtos;
    for (itens_.First(); !itens_.Eof(); itens_.Next())
        if (!itemCancelado())
            produtos << produto();
    passo(u"Erro na atualização do estoque do pedido de venda Msg.Original: "_s, codPedTexto(),
          QString(), [&] { stock::lockStockRows(db_, empresa(), produtos); });
}

void Gravacao::estoqueItem()
{
    const int company = empresa();
    const int divisao = ped_.FieldByName(u"COD_DIV"_s).AsInteger();
    const int filial = !p_.formulario("3") && !p_.itens.filialMestreEstoque
                           ? itens_.FieldByName(u"COD_FIL_EST_FISICO"_s).AsInteger()
                           : ctx_.filialJanela;
    const int product = produto();
    const int item = itens_.FieldByName(u"ITEM"_s).AsInteger();
    const double qtd = itens_.FieldByName(u"QTD"_s).AsFloat();
    const QString produtoTexto = QString::number(product);
    const QString itemTexto = QString::number(item);
    const QString pedido = novo_ ? numeroTexto() : codPedTexto();
    passo(novo_
              ? u"Erro na atualização do estoque do item pedido de venda (cod 06) Msg.Original: "_s
              : u"Erro na atualização de estoque do produto (cod 6) produto : "_s + produtoTexto +
                    u" item "_s + itemTexto + u". Mensagem Original: "_s,
          codPedTexto(), novo_ ? u"ATUALIZA_ESTOQUE"_s : u"ATUALIZA_ESTOQUE_ITEM"_s, [&] {
              stock::MovimentaEstoque(db_, company, filial, product,
                                      itens_.FieldByName(u"UNID"_s).AsString(), u"S"_s, qtd,
                                      u"Faturamento pelo pedido de venda "_s + pedido +
                                          u" filial "_s + QString::number(divisao),
                                      apelido_, u"0"_s, u"N"_s, transacaoEstoque_);
          });
    passo(novo_ ? u"Erro na atualização do lote validade do pedido de venda (cod 07) "
                  "Msg.Original: "_s
                : u"Erro no lote de validade do produto (cod 7) produto : "_s + produtoTexto +
                      u", item "_s + itemTexto + u". Mensagem Original: "_s,
          codPedTexto(), novo_ ? u"BAIXA_LOTE_VALIDADE"_s : u"BX_LOTE_VALIDADE"_s, [&] {
              const auto lotes = lotesEscolhidos();
              if (lotes.isEmpty())
                  lotesAutomaticos_.append({product, item, qtd});
              for (const auto &[lote, usado] : lotes)
                  stock::AtualizaSaldoLoteValidade(db_, company, divisao, product, lote, usado);
          });
}

// Once per order, not per item: the products' lots and the order's link number are read once,
// with the same takes and links as item by item.
void Gravacao::distribuiLotesAutomaticos()
{
    if (lotesAutomaticos_.isEmpty())
        return;
    const QList<stock::ItemLotesValidade> itens = std::exchange(lotesAutomaticos_, {});
    const auto prefixo = [&](qsizetype index) -> QString {
        if (novo_)
            return u"Erro na atualização do lote validade do pedido de venda (cod 07) "
                   "Msg.Original: "_s;
        const stock::ItemLotesValidade &i = itens.value(index);
        return u"Erro no lote de validade do produto (cod 7) produto : "_s +
               QString::number(i.product) + u", item "_s + QString::number(i.orderItem) +
               u". Mensagem Original: "_s;
    };
    try {
        stock::DistribuiItensPedidoLotesValidade(
            db_, empresa(), ped_.FieldByName(u"COD_DIV"_s).AsInteger(), numero_, itens);
    } catch (const stock::FalhaLotesValidadeItem &e) {
        throw FalhaPasso{prefixo(e.index()) + e.message(), codPedTexto()};
    } catch (const db::AbortError &) {
        throw FalhaPasso{prefixo(0) + kAbortado, codPedTexto()};
    } catch (const std::exception &e) {
        throw FalhaPasso{prefixo(0) + db::originalMessage(e), codPedTexto()};
    }
}

void Gravacao::rateiaFrete()
{
    CabecalhoTotaisPedido cab;
    cab.VLR_FRETE = ped_.FieldByName(u"VLR_FRETE"_s).AsFloat();
    cab.FLAG_EC = ped_.FieldByName(u"FLAG_EC"_s).AsString();
    cab.VR_PEDIDO = valorRecalculado_;
    QList<ItemPedido> itens;
    for (itens_.First(); !itens_.Eof(); itens_.Next())
        itens.append(ItemPedido::le(itens_));
    fretes_ = FretesItens(cab, itens);
    freteItem_ = 0;
}

double Gravacao::freteDoItem()
{
    return freteItem_ < fretes_.size() ? fretes_[freteItem_++] : 0.0;
}

void Gravacao::gravaItemNovo()
{
    setItem("VLR_FRETE_PROD", freteDoItem());
    comissoesItem();
    passo(u"Erro ao salvar o item (cod 02) Msg.Original: "_s, codPedTexto(), u"INJETA_ITENS"_s,
          [&] { injetaItemComDependentes(); });
    ++itensOrdem_;
    if (p_.formulario("3") || p_.itens.filialMestreEstoque)
        passo(u"Erro na atualização da filial dos itens do pedido (cod 03) Msg.Original: "_s,
              codPedTexto(), u"ATUALIZA_ITENS_FILIAL"_s, [&] {
                  AtualizaFilialItemPedido(db_, empresa(), numero_,
                                           itens_.FieldByName(u"ITEM"_s).AsInteger(),
                                           ctx_.filialJanela);
              });
    if (habVenda())
        passo(u"Erro na atualização da negociação de preços (cod 04) Msg.Original: "_s,
              codPedTexto(), u"ATUALIZA_NEG_PRECO"_s, [&] { encerraNegociacao(); });
    passo(u"Erro na atualização do ultimo preço do cliente (cod 05) Msg.Original: "_s,
          codPedTexto(), u"PESQ_ULT_PRECO"_s, [&] { ultimoPreco(); });
    if (situacao("F") && !itemCancelado() && flagDe(movto_.HAB_ESTOQUE) == u"S"_s)
        estoqueItem();
    if (!itemCancelado())
        passo(u"Erro na atualização dos valores totais do pedido de venda (cod 08) "
              "Msg.Original: "_s,
              codPedTexto(), QString(), [&] { ordem_.append(ItemPedido::le(itens_)); });
}

void Gravacao::atualizaTotais(const QString &prefixo, const QString &rastroNome, bool existente)
{
    const TotaisPedido t = TotaisGravacaoPedido(ordem_, regras_, habVenda(),
                                                existente && PedidoVinculadoB2B(db_, numero_)
                                                    ? ped_.FieldByName(u"VLR_FRETE"_s).AsFloat()
                                                    : 0.0);
    setHeader("VR_PEDIDO", ArredondaValor(t.valor, 2));
    setHeader("VR_CUSTO", ArredondaValor(t.custo, 2));
    setHeader("VR_COMISSAO", ArredondaValor(t.comissao, 2));
    const bool mantemStatus = flagDe(ped_.FieldByName(u"STATUS_PED"_s).Value()) == u"C"_s;
    passo(prefixo, codPedTexto(), rastroNome, [&] {
        // By the order's number, the company an expression on PostgreSQL: never analysed, an
        // index led by the company ties with the key and bounds the company alone.
        const QString chave =
            u" WHERE "_s + db::columnLeadingNoIndex(db_, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s;
        // Writing 'D' also ends the entry window's hold on the order.
        const QString status = mantemStatus
                                   ? u""_s
                                   : u", STATUS_PED = 'D', COD_USER_STATUS_PED = NULL, "
                                     "USUARIO_STATUS_PED = NULL, ESTACAO_STATUS_PED = NULL, "
                                     "DT_STATUS_PED = NULL"_s;
        if (existente)
            db_.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_COMISSAO = ?, "
                     "DATA_ALTERACAO = ?, USUARIO_ALTERACAO = ?"_s +
                         status + chave,
                     {ArredondaValor(t.valor, 2), ArredondaValor(t.custo, 2),
                      ArredondaValor(t.comissao, 2), db::DataHoraServidor(db_), usuario_.left(30),
                      empresa(), numero_});
        else
            db_.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_COMISSAO = ?, "
                     "VR_DESC = ?"_s +
                         status + chave,
                     {ArredondaValor(t.valor, 2), ArredondaValor(t.custo, 2),
                      ArredondaValor(t.comissao, 2), ArredondaValor(t.desconto, 2), empresa(),
                      numero_});
    });
    // The discount payable reads the order's discount total of this order.
    descontoOrdem_ = t.desconto;
}

void Gravacao::fechaOrdem(bool final)
{
    distribuiLotesAutomaticos();
    const QString pedido = numeroTexto();
    const auto totais = [&] {
        atualizaTotais(final ? u"Erro na atualização do mestre do pedido (cod 015) Msg.Original: "_s
                             : u"Erro na atualização do mestre do pedido de venda (cod 09) "
                               "Msg.Original: "_s,
                       final ? u"ATUALIZA_VLR_PEDIDO"_s : u"ATUALIZA_VALORES_PED"_s, false);
    };
    const auto auditoria = [&] {
        passo(u"Erro na gravação da auditoria do pedido de venda - NOVO (cod 18) Msg.Original: "_s,
              numeroTexto(), final ? u"INSERE_AUDITORIA"_s : u"INC_AUDITORIA"_s, [&] {
                  GravaAuditoriaPedido(db_, ped_, numero_, itensOrdem_, movto_,
                                       ctx_.estado.OperacaoBrokerAtiva);
              });
    };
    const auto financeiro = [&] {
        if (!situacao("F"))
            return;
        if (flagDe(movto_.HAB_FINANCEIRO) == u"S"_s)
            passo(u"Erro na geração do financeiro do pedido"_s +
                      (final ? u" (cod 016)"_s : u" de venda (cod 010)"_s) + u" Msg.Original: "_s,
                  codPedTexto(), u"GERA_CR"_s, [&] {
                      abreCondicao();
                      geraTituloReceber(u"S"_s);
                  });
        verbaComercial(u"Erro na atualização da verba comercial do pedido"_s +
                       (final ? u" (cod 017)"_s : u" de venda (cod 011)"_s) + u" Msg.Original: "_s);
    };

    totais();
    if (final) {
        auditoria();
        financeiro();
        if (situacao("F"))
            baixaSaldoEtiquetas();
    } else {
        financeiro();
        auditoria();
    }
    statusFaturamento(numeroTexto());
    despesaDesconto(u"Erro despesas : \rMsg: "_s, pedido);
    if (situacao("F"))
        finalizados_.append(numero_);
}

// --------------------------------------------------------------------------- after the commit

void Gravacao::depoisDoCommit()
{
    ctx_.lista.LimpaMarcaReabertura();
    // The orders are saved: a print failure is told as such and undoes nothing.
    const bool imprime = p_.IMPPEDVENFIN == u"S"_s ||
                         (p_.IMPPEDVENFIN == u"L"_s && ped_.FieldByName(u"COD_LOTE"_s).IsNull());
    for (int pedido : finalizados_) {
        if (imprime && ctx_.imprimePedido) {
            try {
                ctx_.imprimePedido(pedido);
            } catch (const db::AbortError &) {
            } catch (const std::exception &e) {
                MensagemSistema(
                    u"O pedido %1 foi gravado, mas não foi possível imprimi-lo.\r"_s.arg(pedido) +
                        errorMessage(e),
                    u"E"_s);
            }
        }
        rastro(novo_ ? u"IMP_PED"_s : u"IMP_PEDIDO"_s);
    }
    if (!finalizados_.isEmpty() && ctx_.imprimeEtiquetas) {
        try {
            ctx_.imprimeEtiquetas(finalizados_.last());
        } catch (const db::AbortError &) {
        } catch (const std::exception &e) {
            MensagemSistema(u"O pedido %1 foi gravado, mas não foi possível imprimir as "
                            "etiquetas.\r"_s.arg(finalizados_.last()) +
                                errorMessage(e),
                            u"E"_s);
        }
        rastro(u"IMP_ETIQUETAS"_s);
    }

    // The rows went to the database through the routines: the window's copies are discarded.
    ped_.Cancel();
    for (db::Dataset *d : {&itens_, &dm_.tbVolumes2, &dm_.tbLoteMed})
        if (d->Active())
            d->CancelUpdates();
    if (!novo_ && itens_.Active())
        itens_.Refresh();
    if (ctx_.variante9 && dm_.tbVolumes2.Active() && numero_ > 0)
        AtualizaVolumePedido(db_, numero_);
    rastro(u"FIM_FUNCAO_GRAVAR"_s);
}

void Gravacao::abreTransacao()
{
    adiadas_.emplace();
    tx_.emplace(db_);
}

void Gravacao::encerraTransacao()
{
    tx_.reset();
    adiadas_.reset();
}

ResultadoGravacaoPedido Gravacao::executa()
{
    novo_ = ctx_.lista.NovoPedido();
    confereCredito_ = std::exchange(ctx_.estado.ConfereCreditoNaGravacao, false);
    ctx_.estado.MotivoCreditoRecusado.clear();
    if (ped_.State() == db::DatasetState::Browse)
        ped_.Edit();
    // A catalogue never analysed (typed in by hand) would send each item's stock movement and
    // product reads through an index of the company alone: statistics first, before the save's
    // transaction holds rows. Plans without them are slower, not wrong: a failure is only logged.
    if (!db_.inTransaction()) {
        try {
            db::gatherMissingStatistics(db_, {u"CE_PRODUTOS"_s, u"CE_ESTOQUEFILIAL"_s});
        } catch (const std::exception &e) {
            qWarning("Estatísticas do catálogo não atualizadas: %s",
                     qUtf8Printable(errorMessage(e)));
        }
    }
    const int tag = itens_.Tag();
    // The save edits items of kit compositions too.
    itens_.SetTag(0);
    try {
        if (!prepara()) {
            itens_.SetTag(tag);
            return ResultadoGravacaoPedido::Desistiu;
        }
        if (novo_)
            gravaNovo();
        else
            gravaExistente();
    } catch (const FalhaPasso &f) {
        encerraTransacao();
        itens_.SetTag(tag);
        RegistraErroPedido(f.mensagem, f.pedido);
        return ResultadoGravacaoPedido::Falhou;
    } catch (const CreditoRecusado &c) {
        encerraTransacao();
        itens_.SetTag(tag);
        ctx_.estado.MotivoCreditoRecusado = c.motivo;
        return ResultadoGravacaoPedido::CreditoRecusado;
    }
    encerraTransacao();
    itens_.SetTag(tag);
    depoisDoCommit();
    return ResultadoGravacaoPedido::Gravado;
}

} // namespace gravacao

ResultadoGravacaoPedido GravaPedido(ContextoGravacaoPedido &ctx)
{
    gravacao::Gravacao g(ctx);
    return g.executa();
}

QString ContaVolumesCaixaPalete(const QString &texto)
{
    return QString::number(texto.split(u'/').size());
}

} // namespace tarvo::sales
