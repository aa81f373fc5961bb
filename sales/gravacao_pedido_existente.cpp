#include "sales/gravacao_pedido_passos.h"

#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "sales/entrada_item_pedido.h"
#include "sales/escritores_pedido.h"
#include "sales/kits_pedido.h"
#include "sales/pedido_estado.h"
#include "sales/regras_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/volumes_pedido.h"

// The rewrite of an existing order: its header updated in place under the row lock, its items
// deleted and inserted again.

namespace tarvo::sales::gravacao {

namespace {

// The columns of PV_PEDIDO an existing order is rewritten with. The keys, the lock of the entry
// window (rewritten by the totals step) and the columns the save sets itself stay out.
const char *const kColunasReescrita[] = {
    "COD_DIV",
    "COD_CLI",
    "COD_VEND",
    "COD_FORMA",
    "COD_PAGTO",
    "COD_FPG",
    "DATA",
    "DT_VECTO",
    "DT_ENTREGA",
    "SITUACAO",
    "FLAG",
    "OBS",
    "OBS_INTERNA",
    "USUARIO",
    "USUARIO_CANCEL",
    "DATA_HORA_CANCEL",
    "USUARIO_CADASTRO",
    "DATA_HORA_CADASTRO",
    "FUNC_SEP",
    "USU_DESBLOQ",
    "DAT_DESBLOQ",
    "MOT_BLOQ",
    "COD_LOTE",
    "SEQ_ENTREGA",
    "CXAPAL",
    "VOLUME",
    "ESPECIE",
    "COD_VEI",
    "VR_PEDIDO",
    "VR_CUSTO",
    "VR_COMISSAO",
    "VR_DESC",
    "GERAUTNF",
    "TIPO_LIBERACAO",
    "TIPO_MOVTO",
    "PED_BLOQUEADO_TPMOVTO",
    "NOME_USER_DESBLOQ_TPMOVTO",
    "DT_DESBLOQ_TPMOVTO",
    "COD_USER_DESBLOQ_TPMOVTO",
    "IP_DESBLOQ_TPMOVTO",
    "ESTACAO_DESBLOQ_TPMOVTO",
    "JUSTIF_DESBLOQ_TPMOVTO",
    "CODIGOINTEGRACAORY",
    "VR_DESPESA_PED",
    "PERC_DESC_TOTAL",
    "TIPO_PERC_DESC_TOTAL",
    "USUARIO_PERC_DESC_TOTAL",
    "DESC_COMISSAO",
    "DOC_RELACIONADO",
    "COD_ENDERECO",
    "FLAG_EC",
    "VLR_FRETE",
    "TIPO_CALC_FRETE",
    "NUMVENPDV",
    "COD_CAIXA",
    "COD_USUARIO_EMPROCESSO",
    "USUARIO_EMPROCESSO",
    "DT_STATUS_EMPROCESSO",
    "ID_PDA",
    "COD_LOTE_EXC",
    "COD_FUNC",
    "USUARIO_IMP_ETIQUETA",
    "DT_HR_IMPRESSAO_ETIQUETA",
    "PEDIDO_INTEGRADOR",
    "COD_FIL_NF",
    "NF",
    "SERIE",
    "DT_CADASTRO_PDA",
    "DT_SINCRONIZACAO_PDA",
    "DT_CAPTURA_PDA",
    "DT_PG",
    "DT_BX",
    "NOME_CONS",
    "END_CONS",
    "FONE_CONS",
    "DATCAD",
    "USUCAD",
    "MOTIVO_CANCEL",
    "COD_PEDIDO_PDA",
    "ORIGEM_PED",
    "SP_PED_CPLT",
    "COD_PED_ORIGEM",
    "OPERACAO",
    "VR_TOTAL_COM_ST",
};

// The order by its key, the company an expression on PostgreSQL: never analysed, every index
// led by the company prices like the key, and a shallow one (the invoice time's) walks all the
// company's orders, in the plan reused all day too.
QString doPedido(const db::Database &db)
{
    return u" WHERE "_s + db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s;
}

} // namespace

// --------------------------------------------------------------------------- C. existing order

// The header row stays locked to the end of the transaction; this workstation must still hold
// it and nobody may have finalised it since it was opened.
void Gravacao::verificaTrava()
{
    const int company = empresa();
    QSqlQuery q = db::lockRows(db_,
                               u"SELECT STATUS_PED, COD_USER_STATUS_PED, ESTACAO_STATUS_PED, "
                               "SITUACAO FROM PV_PEDIDO"_s +
                                   doPedido(db_),
                               {company, numero_});
    if (!q.next())
        throw Error(u"O pedido %1 não existe mais."_s.arg(numero_));
    const QString status = flagDe(q.value(0));
    const bool minha = status == u"B"_s && q.value(1).toInt() == codUsuario_ &&
                       q.value(2).toString().trimmed() == NomeComputador().trimmed().left(60);
    if (status != u"C"_s && !minha)
        throw Error(u"O pedido %1 não está mais reservado para esta estação. Feche a janela e "
                    "abra o pedido novamente."_s.arg(numero_));
    const QString aberto = flagDe(ped_.FieldByName(u"SITUACAO"_s).OldValue());
    if (flagDe(q.value(3)) == u"F"_s && aberto != u"F"_s)
        throw Error(
            u"O pedido %1 foi finalizado por outro usuário enquanto estava aberto."_s.arg(numero_));
}

void Gravacao::reescreveCabecalho()
{
    QStringList sets;
    QVariantList binds;
    for (const char *coluna : kColunasReescrita) {
        const QString nome = QString::fromLatin1(coluna);
        const db::Field *f = ped_.FindField(nome);
        if (!f || f->Calculated() || f->IsNull())
            continue;
        QVariant v = f->Value();
        if (f->DataType() == db::FieldType::String)
            v = f->AsString();
        else if (f->IsNumeric() && f->DataType() != db::FieldType::Integer &&
                 f->DataType() != db::FieldType::LargeInt)
            // Every amount of the header is kept with two decimals.
            v = ArredondaValor(f->AsFloat(), 2);
        sets << nome + u" = ?"_s;
        binds << v;
    }
    sets << u"AUTORIZACAO = ?"_s;
    binds << (flagDe(movto_.HAB_VENDA) == u"N"_s ? QVariant(u"SEMGERVDA"_s) : QVariant());
    binds << empresa() << numero_;
    db_.exec(u"UPDATE PV_PEDIDO SET "_s + sets.join(u", "_s) + doPedido(db_), binds);
}

void Gravacao::gravaExistente()
{
    const int company = empresa();
    numero_ = ped_.FieldByName(u"COD_PED"_s).AsInteger();
    ctx_.estado.NumeroPedidoGravado = numero_;
    setHeader("AUTORIZACAO",
              flagDe(movto_.HAB_VENDA) == u"N"_s ? QVariant(u"SEMGERVDA"_s) : QVariant());
    rastro(u"STRING_UPDATE_PEDIDO"_s);
    passo(u"Erro na inicialização da transação do pedido (cod 0) Msg.Original: "_s, codPedTexto(),
          QString(), [&] { abreTransacao(); });
    confereCredito();
    // The stock rows before the audit's counter, as a new order takes them before its numbers.
    travaEstoque();
    passo(u"Erro na atualização do mestre do pedido de venda (cod 1) Msg.Original: "_s,
          codPedTexto(), QString(), [&] { verificaTrava(); });
    passo(u"Erro na gravação da auditoria do pedido de venda (cod 0) Msg.Original: "_s, QString(),
          u"INSERE_AUDITORIA"_s, [&] {
              GravaAuditoriaPedido(db_, ped_, numero_, itens_.RecordCount(), movto_,
                                   ctx_.estado.OperacaoBrokerAtiva);
          });
    passo(u"Erro na atualização do mestre do pedido de venda (cod 1) Msg.Original: "_s,
          codPedTexto(), u"EXEC_UPDATE_PEDIDO"_s, [&] { reescreveCabecalho(); });
    if (flagDe(ped_.FieldByName(u"FLAG_EC"_s).Value()) != u"S"_s)
        passo(u"ERRO ao atualizar endereço do pedido de venda!\rMsg.Original: "_s, codPedTexto(),
              u"EXEC_UPDATE_ENDERECO_PEDIDO"_s, [&] {
                  if (ctx_.enderecos && ctx_.enderecos->Active() && !ctx_.enderecos->IsEmpty())
                      AtualizaEnderecoPedido(db_, company, numero_, *ctx_.enderecos);
              });
    if (dm_.tbpedido_parc.Active())
        passo(u"ERRO ao gravar parcelas do pedido de venda!\rMsg.Original: "_s, codPedTexto(),
              u"EXEC_INSERT_PARCELAS_PEDIDO"_s,
              [&] { InjetaParcelasPedido(db_, company, dm_.tbpedido_parc, numero_); });
    rastro(u"PESQ_VOLUMES"_s);
    passo(u"Erro na exclusão dos itens do pedido (cod 2) Msg.Original: "_s, codPedTexto(),
          u"DELETE_ITENS"_s, [&] {
              db_.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"_s,
                       {company, numero_});
              // Boxes are rewritten only from the entry that holds them; medicine batches item
              // by item, as each item is written again.
              if (ctx_.variante9)
                  db_.exec(u"DELETE FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"_s,
                           {company, numero_});
          });
    QString mensagem;
    if (!RemoveLotesManuaisPedido(db_, company, numero_, mensagem))
        throw FalhaPasso{u"ERRO na exclusão da relação entre lote e item do pedido (cod 2.1)\r"_s +
                             mensagem,
                         codPedTexto()};
    calculaComissaoMargem();
    if (dm_.cdsComposicoesPed.Active() && dm_.cdsItensComposicoesPed.Active()) {
        QString erro;
        if (!GravaComposicoesKitPedido(dm_, numero_, erro))
            throw FalhaPasso{u"ERRO ao gravar Composição de Kit!\rMsg.Original: "_s + erro,
                             codPedTexto()};
        rastro(u"INSERE_PV_PED_KIT"_s);
    }

    ordem_.clear();
    QSet<int> codigos;
    for (itens_.First(); !itens_.Eof(); itens_.Next())
        codigos.insert(produto());
    produtos_.setCompany(company);
    passo(u"Erro na inclusão produto (cod 4) Mensagem Original: "_s, codPedTexto(), QString(),
          [&] { produtos_.fetch(codigos, {}); });
    if (p_.itens.tributos)
        leContextoTributos();
    if (habVenda())
        negociacoes_.emplace(db_, company, ctx_.clienteDigitado,
                             QList<int>(codigos.cbegin(), codigos.cend()));
    rateiaFrete();
    for (itens_.First(); !itens_.Eof(); itens_.Next())
        gravaItemExistente();
    distribuiLotesAutomaticos();
    if (ctx_.gravaAuditoriaSeparacao)
        passo(u"Erro ao gravar a auditoria da separação do pedido. Msg.Original: "_s, codPedTexto(),
              QString(), [&] { ctx_.gravaAuditoriaSeparacao(numero_); });
    if (p_.formulario("3"))
        passo(u"Não foi possível atualizar a filial dos itens do pedido. (cod 9) Mensagem "
              "Original: "_s,
              codPedTexto(), u"ATUALIZA_FILIAL_ITEM"_s,
              [&] { AtualizaFilialItensPedido(db_, company, numero_, ctx_.filialJanela); });
    atualizaTotais(u"Não foi possível atualizar os valores totais do pedido. (cod 10) Mensagem "
                   "Original: "_s,
                   u"UPDATE_PED_VLR_FINAIS"_s, true);

    if (situacao("F")) {
        passo(u"Não foi possível gerar o financeiro do pedido. (cod 11) Mensagem Original : "_s,
              codPedTexto(), u"GERA_CR"_s, [&] {
                  if (flagDe(movto_.HAB_FINANCEIRO) != u"S"_s)
                      return;
                  abreCondicao();
                  geraTituloReceber(u"N"_s);
              });
        verbaComercial(
            u"Não foi possível atualizar a verba comercial. (cod 12) Mensagem Original : "_s);
        baixaSaldoEtiquetas();
    }
    if (!ped_.FieldByName(u"ID_PDA"_s).AsString().trimmed().isEmpty())
        passo(u"Não foi possível atualizar o retorno do pedido. (cod 13) Mensagem Original : "_s,
              codPedTexto(), QString(), [&] {
                  const QString sit = flagDe(ped_.FieldByName(u"SITUACAO"_s).Value());
                  AtualizaStatusPedidoEnvio(db_, company, numero_, sit,
                                            sit == u"F"_s   ? statusItens_
                                            : sit == u"C"_s ? u"C"_s
                                                            : u"X"_s);
              });
    // The generated number text is empty while an existing order is saved.
    statusFaturamento(QString());
    despesaDesconto(u"Erro ao gerar despesa "_s, codPedTexto());
    if ((situacao("A") || situacao("P")) && habVenda() && ctx_.variante4 &&
        ctx_.gravaDevolucoesVinculadas)
        passo(u"Erro ao vincular as devoluções ao pedido. Msg.Original: "_s, codPedTexto(),
              u"OBTEM_VLR_DESCONTO"_s, [&] { ctx_.gravaDevolucoesVinculadas(numero_); });
    passo(u"Erro ao armazenar informações COMMIT no banco de dados (cod 14) Mensagem Original : "_s,
          codPedTexto(), u"COMMIT"_s, [&] { tx_->commit(); });
    if (situacao("F"))
        finalizados_.append(numero_);
}

void Gravacao::gravaItemExistente()
{
    const int company = empresa();
    const QString produtoTexto = QString::number(produto());
    const QString itemTexto = itens_.FieldByName(u"ITEM"_s).AsString();
    if (p_.custoPorFilial)
        setItem("VR_CUSTO",
                RetornaCustoFilial(db_, company, ped_.FieldByName(u"COD_DIV"_s).AsInteger(),
                                   produto()));
    setItem("VLR_FRETE_PROD", freteDoItem());
    if (!itemCancelado()) {
        comissoesItem();
        passo(u"Erro nos procedimentos de cálculo dos totais do produto (cod 3) produto : "_s +
                  produtoTexto + u", item "_s + itemTexto + u" Msg.Original: "_s,
              codPedTexto(), QString(), [&] { ordem_.append(ItemPedido::le(itens_)); });
    }
    rastro(u"PREP_VARIAVEIS_VALORES_VENDA"_s);
    passo(u"Erro na inclusão produto (cod 4) produto : "_s + produtoTexto + u", item "_s +
              itemTexto + u". Mensagem Original: "_s,
          codPedTexto(), u"INSERE_ITENS"_s, [&] {
              injetaItemComDependentes();
              // Served short of the product's invoicing tolerance, or cancelled.
              const OrderItemProducts::Product *p = produtos_.byCode(produto());
              const double tolerancia = p ? p->PERC_TOLERANCIA_FC : 0.0;
              const double qtd = itens_.FieldByName(u"QTD"_s).AsFloat();
              const double solic = itens_.FieldByName(u"QTD_SOLIC"_s).AsFloat();
              if (itemCancelado() || qtd < solic * (1 - tolerancia / 100.0))
                  statusItens_ = u"B"_s;
          });
    if (p_.itens.filialMestreEstoque)
        passo(u"Erro na atualização da filial dos itens do pedido (cod 4.1) Msg.Original: "_s,
              codPedTexto(), u"ATUALIZA_FILIAL_ITEM"_s, [&] {
                  AtualizaFilialItemPedido(db_, company, numero_,
                                           itens_.FieldByName(u"ITEM"_s).AsInteger(),
                                           ctx_.filialJanela);
              });
    if (itens_.FieldByName(u"QTD"_s).IsNull()) {
        rastro(u"QUANTIDADE_VALOR_NULO"_s);
        throw FalhaPasso{u"Erro ao salvar o pedido de venda (cod 020). Mensagem Original: "
                         "quantidade do item com valor nulo. "_s,
                         codPedTexto()};
    }
    passo(u"Erro ultimo preço do produto (cod 5) "_s + produtoTexto + u", item "_s + itemTexto +
              u". Mensagem Original: "_s,
          codPedTexto(), u"PESQ_ULT_PRECO"_s, [&] { ultimoPreco(); });
    if (situacao("F") && !itemCancelado() && flagDe(movto_.HAB_ESTOQUE) == u"S"_s)
        estoqueItem();
    if (habVenda())
        passo(u"Erro na atualização da negociação de preços (cod 8). Mensagem Original: "_s,
              codPedTexto(), u"ATUAL_NEG_PRECO"_s, [&] { encerraNegociacao(); });
}

} // namespace tarvo::sales::gravacao
