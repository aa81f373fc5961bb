// "Salvar" of the stock movement window: the header checks (asking what they ask before any
// write), then the one-transaction save of the rules, whose result is shown after it ended.

#include "stock/ui/f_movim_est.h"

#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "payables/tdm_pagar.h"
#include "receipt/entrada/chave_acesso_movimento.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/entrada/validacao_entrada.h"
#include "receipt/entrada/vinculo_compras_movimento.h"
#include "receivables/tdm_crp.h"
#include "stock/stock_rules.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_movim_est_cp.h"
#include "stock/ui/frm_movim_est_cr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::stock {

namespace {

// Copies the current row into a map, so the values survive the dataset moving on or being
// reloaded. Keys are in upper case, which is how MostraFinanceiro looks them up. Only stored
// fields go in, not calculated ones, and a null becomes an invalid QVariant under its key.
QVariantMap registroAtual(const db::Dataset &d)
{
    QVariantMap r;
    for (int i = 0; i < d.FieldCount(); ++i) {
        const db::Field &f = d.Fields(i);
        if (f.Kind() == db::FieldKind::Data)
            r.insert(f.FieldName().toUpper(), f.IsNull() ? QVariant() : f.Value());
    }
    return r;
}

// Null becomes an invalid QDateTime, which keeps a missing date distinct from a real one in the
// checks.
QDateTime dataHora(const db::Field &f)
{
    return f.IsNull() ? QDateTime() : f.AsDateTime();
}

// The refusal's message; a question the clerk answers Yes lets the check run on.
bool aceitaRecusa(const receipt::RecusaEntrada &r)
{
    if (r.pergunta)
        return ConfirmacaoSistema(r.mensagem, r.padraoSim ? QStringLiteral("S")
                                                           : QStringLiteral("N"));
    MensagemSistema(r.mensagem, r.tipo);
    return false;
}

} // namespace

// Collects the header into a plain structure and lets the rules judge it. Most values come from
// the fields, but the document number, the complementary mark and the movement kind come from the
// controls themselves. Returns true only when the rules have nothing left to object to.
bool TF_movim_est::ValidaCabecalho()
{
    db::Dataset &h = est_->tbMovim;
    receipt::CabecalhoValidacao c;
    c.empresa = db::currentCompany();
    c.inserindo = modo_ == Modo::Novo;
    c.focoNoCFOP = dblckCFOCodFiscal->hasFocus();
    c.cfop = h.FieldByName(QStringLiteral("CFOP")).AsString();
    if (const receipt::CFOPEntrada *cfop = cfopAtual())
        c.foraEstado = cfop->FORA_ESTADO;
    c.ufParceiro = UFParceiro;
    c.ufFilial = UFFilial;
    c.doc = dbeDoc->text();
    c.codForn = h.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    c.serie = h.FieldByName(QStringLiteral("SERIE")).AsString();
    c.especie = h.FieldByName(QStringLiteral("ESPECIE")).AsString();
    c.flag = h.FieldByName(QStringLiteral("FLAG")).AsString();
    const db::Field &produtos = h.FieldByName(QStringLiteral("VR_PRODUTOS"));
    // A null total is passed as an empty string, so the rules can tell it from a total of zero.
    c.vrProdutos = produtos.IsNull() ? QString() : produtos.AsString();
    c.itens = est_->tbmvitem.RecordCount();
    c.nfComplementar = chbxNFComplementar->isChecked();
    c.lancComplemento = h.FieldByName(QStringLiteral("LANC_COMPLEMENTO")).AsInteger();
    c.dtEmissao = dataHora(h.FieldByName(QStringLiteral("DT_EMISSAO")));
    c.data = dataHora(h.FieldByName(QStringLiteral("DATA")));
    c.dtSaida = dataHora(h.FieldByName(QStringLiteral("DT_SAIDA")));
    c.dataServidor = db::DataServidor(est_->Connection()).date();
    c.codDiv = h.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    c.codFilDest = h.FieldByName(QStringLiteral("COD_FIL_DEST")).AsInteger();
    c.tipo = rdbMovInterno->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    c.vrIcms = h.FieldByName(QStringLiteral("VR_ICMS")).AsFloat();
    c.stVrIcms = h.FieldByName(QStringLiteral("ST_VR_ICMS")).AsFloat();
    c.chaveFiscal = h.FieldByName(QStringLiteral("CHAVE_FISCAL_ELETRONICA")).AsString();
    c.chaveFiscalRef = h.FieldByName(QStringLiteral("CHAVE_FISCAL_ELETRONICA_REF")).AsString();
    // Stays without a value for an internal movement, which has no access key to check. For an
    // invoice the key is checked once, before the loop, and the same result is given to each pass.
    std::optional<QString> chave;
    if (c.tipo == QLatin1String("1")) {
        receipt::CabecalhoXMLEntrada x;
        x.ChaveAcesso = c.chaveFiscal;
        x.MODELO = h.FieldByName(QStringLiteral("MODELO")).AsString();
        x.DtEmissao = c.dtEmissao.date();
        x.Serie = c.serie;
        // Surrounding spaces are dropped and text that is not a number gives 0: " 123 " becomes
        // 123, "12A" becomes 0.
        x.NF = c.doc.trimmed().toInt();
        x.CodForn = c.codForn;
        if (const db::Field *cnpj = h.FindField(QStringLiteral("CNPJ_FORN")))
            x.CNPJ_FORN = cnpj->AsString();
        chave = receipt::ValidaChaveAcesso(est_->Connection(), c.empresa, x, UFParceiro,
                                           modo_ == Modo::Alterando, QDate::currentDate());
    }
    bool dataConfirmada = false;
    // Each pass runs the whole check again. If the first one asks a question and the clerk answers
    // Yes, dataConfirmada becomes true and the second pass goes on beyond it; with no further
    // objection the loop ends and the header is accepted. A plain refusal, or a No, ends the save,
    // after opening the totals panel when the rule asks for that.
    while (const std::optional<receipt::RecusaEntrada> r =
               receipt::ValidaCabecalho(est_->Connection(), c, dataConfirmada, chave)) {
        if (!aceitaRecusa(*r)) {
            if (r->acao == receipt::RecusaEntrada::Acao::AbreTotais)
                abrePainelTotais();
            return false;
        }
        dataConfirmada = true;
    }
    return true;
}

// Validates, gathers the movement into one structure, hands it to SalvaMovimentoEntrada and acts
// on the result. All questions are asked before that call, and the payment windows open only after
// it has returned.
void TF_movim_est::SalvarExecute()
{
    if (!actSalvar->isEnabled() || (modo_ != Modo::Novo && modo_ != Modo::Alterando))
        return;
    // An item still being keyed is dropped, not saved. This comes before the validation, which
    // counts the items.
    if (editandoItem())
        est_->tbmvitem.Cancel();
    if (!ValidaCabecalho())
        return;
    const receipt::CFOPEntrada *cfop = cfopAtual();
    if (!cfop)
        return;
    marcadorSalvar_ = 1;
    defineCabecalho("TIPO", rdbMovInterno->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
    // The totals are brought up to date before the header is copied below, so the copy carries the
    // final values. The totals of a complementary invoice are left as they are.
    if (!chbxNFComplementar->isChecked())
        soma();
    db::Dataset &h = est_->tbMovim;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    receipt::MovimentoSalvar m;
    m.empresa = db::currentCompany();
    m.apelido = usuario.nickname;
    m.nomeUsuario = usuario.name;
    m.insercao = modo_ == Modo::Novo;
    // From here on the save works on copies, and does not depend on where the datasets stand
    // later.
    m.cabecalho = registroAtual(h);
    m.dataAltCarregada = dataHora(h.FieldByName(QStringLiteral("DATA_ALT")));
    m.cfop = *cfop;
    m.cfopContrapartida = ValidaCFOPTrans();
    m.consVrCompraIgual = parametrosEstoque.CONS_VRCOMPRA_IGUAL;
    m.habCustoPorFilial = parametrosEstoque.HAB_CUSTOPORFILIAL;
    // The first row of the list is the empty choice.
    m.haCondicaoPagamento = dblckCPG->count() > 1;
    // The combo box keeps its selection while hidden, so its visibility is sent along to tell
    // whether the value applies.
    m.opcoes.tipoDevolucaoVisivel = dblckTipoMovto->isVisible();
    m.opcoes.tipoDevolucao = dblckTipoMovto->currentData().toInt();
    m.opcoes.linhaBoleto = linhaBoletoConfirmada();
    // These are the rows gathered since the set was last recreated, on opening the alteration or
    // on a new movement.
    for (est_->cdsTempExcluirMovItem.First(); !est_->cdsTempExcluirMovItem.Eof();
         est_->cdsTempExcluirMovItem.Next())
        m.produtosRemovidos << est_->cdsTempExcluirMovItem.FieldByName(QStringLiteral("PRODUTO"))
                                   .AsString();
    db::Dataset &itens = est_->tbmvitem;
    // The fiscal observation follows the current item.
    const db::Dataset &obs = est_->tbOBSFiscal;
    // Walks the real items dataset, so its cursor ends past the last row. Each item is paired with
    // the observation read at that same moment; an item without one gets an empty map.
    for (itens.First(); !itens.Eof(); itens.Next())
        m.itens << receipt::ItemMovimentoSalvar{
            registroAtual(itens), obs.Active() && !obs.IsEmpty() ? registroAtual(obs)
                                                                  : QVariantMap()};
    m.lotes = lotesMantidos;
    m.compras = compras;
    const receipt::ParametrosPedidoRecebimento pedidos =
        receipt::LeParametrosPedidoRecebimento(est_->Connection());
    m.obgPedidoNoRecebto = pedidos.OBG_PEDIDO_NO_RECEBTO;
    m.validaFinancPedidoRecebto = pedidos.VALIDA_FINANC_PEDIDO_RECEBTO;
    const receipt::ResultadoSalvarMovimento r =
        receipt::SalvaMovimentoEntrada(est_->Connection(), m);
    // On failure the method returns with the mode and the header edit untouched, so the clerk can
    // correct the movement and save again.
    if (!r.gravado) {
        if (r.arquivoLog.isEmpty())
            MensagemSistema(r.mensagem, r.tipo);
        if (r.mensagem == receipt::textos_vinculo::obrigatorioValidacao())
            btnValidaCompras->setFocus();
        else
            app::MostraFalhaGravada(r.mensagem, receipt::TextoFalhaGravacaoEntrada());
        return;
    }
    esqueceLotes();
    // Shows the movement as stored, by the number the save returned, since a new one had 0 in the
    // header until now. The pending edit is cancelled on the way, which loses nothing because its
    // values went out in the copy.
    MostraLancamento(r.lanc);
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, QStringLiteral("I"));
    if (r.financeiro != receipt::ResultadoSalvarMovimento::Financeiro::Nenhum)
        MostraFinanceiro(r, m, *cfop);
}

// Opens the payables or the receivables window for the saved movement, as the result says; the
// caller has already ruled out the case with neither. It must run after MostraLancamento, because
// the issue date is read from the reloaded header, while the other header values come from the
// copy that was saved.
void TF_movim_est::MostraFinanceiro(const receipt::ResultadoSalvarMovimento &r,
                                    const receipt::MovimentoSalvar &m,
                                    const receipt::CFOPEntrada &cfop)
{
    MovimentoJanelaTitulo mov;
    mov.lanc = r.lanc;
    mov.emissao = dataHora(est_->tbMovim.FieldByName(QStringLiteral("DT_EMISSAO"))).date();
    mov.vrProdutos = m.cabecalho.value(QStringLiteral("VR_PRODUTOS")).toDouble();
    mov.est = cfop.EST;
    mov.estorno = cfop.ESTORNO;
    const QString tipo =
        TipoDocumentoMovimento(m.cabecalho.value(QStringLiteral("TIPO")).toString().trimmed());
    const int parceiro = m.cabecalho.value(QStringLiteral("COD_FORN")).toInt();
    db::Database &db = est_->Connection();
    if (r.financeiro == receipt::ResultadoSalvarMovimento::Financeiro::Pagar) {
        // The shared payables module is used when there is one; otherwise one is created in
        // proprio. It is declared outside the if so that it lives until the window closes, as the
        // window works on a reference to it.
        std::optional<payables::Tdm_pagar> proprio;
        payables::Tdm_pagar *pagar = payables::dm_pagar();
        if (!pagar)
            pagar = &proprio.emplace(db);
        TfrmMovimEstCP janela(db, *pagar, {m.empresa, parceiro, r.lanc, tipo}, mov, this);
        janela.exec();
        return;
    }
    receivables::Tdm_crp crp(db);
    receipt::ChaveTituloReceber chave;
    chave.empresa = m.empresa;
    chave.filial = m.cabecalho.value(QStringLiteral("COD_DIV")).toInt();
    // On the receivable side the title is identified by pedidoEstorno from the result, not by the
    // movement's number, which reaches the window through mov.
    chave.titulo = r.pedidoEstorno;
    chave.tipo = tipo;
    chave.serie = receipt::SerieTituloMovimento();
    TfrmMovimEstCR janela(db, crp, chave, parceiro, mov, this);
    janela.exec();
}

} // namespace tarvo::stock
