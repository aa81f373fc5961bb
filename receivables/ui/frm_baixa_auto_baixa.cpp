// The settlement of the automatic settlement window and its route page's boleto panel.

#include "receivables/ui/frm_baixa_auto.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/ui/grades.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Ignores the mask's separators and placeholders: "__/__/__" is blank, while "05/__/__" leaves
// "05" and is not.
bool mascaraVazia(const QString &texto)
{
    QString t = texto;
    t.remove(u'/').remove(u'_');
    return t.trimmed().isEmpty();
}

} // namespace

// Runs the checks in order and stops at the first that fails, after telling the user why. It reads
// the portador codes in linhas_, so baixa must copy them from the combos beforehand. Nothing is
// settled here.
bool TfrmBaixaAuto::podeBaixar(Viagem v, const QDate &data)
{
    const bool carga = v == Viagem::Carga;
    QLineEdit *numero = carga ? edtRom : edtCob;
    QLineEdit *mascara = carga ? mskDtMovtoCar : mskDtMovtoCob;
    if (numero->text().trimmed().isEmpty()) {
        MensagemSistema(carga ? u"Informe o Romaneio"_s : u"Informe a Cobrança"_s, u"I"_s);
        numero->setFocus();
        return false;
    }
    // The exit check is repeated because its earlier result is not kept anywhere. It shows its own
    // message, so only the focus is set here.
    if (!(carga ? mskDtMovtoCarExit() : mskDtMovtoCobExit())) {
        mascara->setFocus();
        return false;
    }
    // The right may have been taken away since the window was opened.
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    if (!TemDireitoBaixaAutomatica(*db_, db::currentCompany(), u.userCode)) {
        MensagemSistema(u"Usuário sem acesso à rotina Baixa Automática."_s, u"E"_s);
        return false;
    }
    // A load with no portador chosen on any line may go on without a date; one chosen portador is
    // enough to require it. A route requires it in either case.
    const bool algumPortador = std::any_of(linhas_.cbegin(), linhas_.cend(),
                                           [](const LinhaIntegracao &l) { return l.codPort > 0; });
    // A cash movement and the route's code stamp need the date the blank mask leaves out.
    if (!data.isValid() && (!carga || algumPortador)) {
        MensagemSistema(u"Informe a data do movimento."_s, u"I"_s);
        mascara->setFocus();
        return false;
    }
    if (carga) {
        // Only "S" makes the link mandatory; an empty or null parameter counts as not required.
        const bool obrigatorio =
            db_->scalar(u"SELECT OBRIG_VINC_CXBC FROM CR_PARAMETROS"_s).toString().trimmed() ==
            u"S"_s;
        // One line without a portador is enough to stop the settlement when the link is mandatory.
        // With no lines at all the test is false and the load passes.
        const bool semPortador =
            std::any_of(linhas_.cbegin(), linhas_.cend(),
                        [](const LinhaIntegracao &l) { return l.codPort <= 0; });
        if (obrigatorio && semPortador) {
            MensagemSistema(u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s, u"I"_s);
            // Opens the panel so the combos that need filling are visible.
            if (!integracaoExpandida())
                btnIntegracaoCXClick();
            return false;
        }
    } else if (ExistemBoletosVinculados(*db_, db::currentCompany(), titulos_)) {
        MensagemSistema(u"Existem parcelas com boletos vinculados! Efetue o cancelamento dos"
                        " boletos antes de continuar!"_s,
                        u"I"_s);
        btnCancelarBoletos->setFocus();
        return false;
    }
    // The sums are compared through EmCentavos because raw doubles carry noise: 0.1 + 0.2 comes
    // out greater than 0.3. Lines of 150.00 against 149.99 paid raise the question; equal or
    // smaller sums pass silently, and declining stops the settlement.
    if (carga && modo() == ModoIntegracao::TipoFpgData) {
        double linhas = 0, pago = 0;
        for (const LinhaIntegracao &l : linhas_)
            linhas += l.valor;
        for (const TituloViagem &t : titulos_)
            pago += t.valorPago;
        if (EmCentavos(linhas) > EmCentavos(pago) &&
            !ConfirmacaoSistema(u"Valor do lançamento é maior que o valor do título!\rÉ possível"
                                " fazer uma nova seleção de Integração Caixa e Bancos.\rDeseja"
                                " continuar com esta Integração?"_s,
                                u"N"_s))
            return false;
    }
    return true;
}

void TfrmBaixaAuto::btnBaixarClick()
{
    baixa(viagemAtiva());
}

// Copies the screen's choices into linhas_, has podeBaixar check them, then sends a single request
// to BaixaViagem. When a check fails the window is left as typed, so the user can correct it and
// try again.
void TfrmBaixaAuto::baixa(Viagem v)
{
    for (int r = 0; r < linhas_.size(); ++r) {
        const auto *portador = qobject_cast<QComboBox *>(dbgIntegracaoCX->cellWidget(r, 3));
        const auto *conta = qobject_cast<QComboBox *>(dbgIntegracaoCX->cellWidget(r, 4));
        // A row without a combo counts as no portador, the same as the blank entry.
        linhas_[r].codPort = portador ? portador->currentData().toInt() : 0;
        linhas_[r].codConta = conta ? conta->currentData().toString() : QString();
    }
    // A blank mask becomes a null date. A half-filled one fails to parse in dataMovto, so
    // podeBaixar sees both as invalid.
    const QDate data = mascaraVazia((v == Viagem::Carga ? mskDtMovtoCar : mskDtMovtoCob)->text())
                           ? QDate()
                           : dataMovto(v);
    if (!podeBaixar(v, data))
        return;
    stbPainel0->setText(u"Aguarde Processando a Baixa..."_s);
    // Painted at once, because the settlement below runs in this same thread and holds back normal
    // repainting until it ends.
    stbPainel0->repaint();
    BaixaViagemPedido pedido;
    pedido.viagem = v;
    pedido.romId = romIdDe(v);
    pedido.dataMovto = data;
    pedido.modo = modo();
    pedido.linhas = linhas_;
    pedido.parcelas = ParcelasDaBaixa(rows_->cds_TabTemp);
    try {
        BaixaViagem(*db_, usuario(), pedido);
        MensagemSistema(u"Baixa efetuada com sucesso"_s, u"I"_s);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    // Whatever came of it, the window is cleared.
    mskDtMovtoCar->clear();
    mskDtMovtoCob->clear();
    // limpa does not clear the date masks, hence the two clears before it. It does empty the
    // number, so a second click on the button stops at podeBaixar's first check.
    limpa();
    stbPainel0->clear();
}

// Turns the route page into a boleto dialog: the other controls are disabled, their states
// remembered, and the panel lists the instalments that have a boleto. btnSairClick or
// btnConfirmarClick ends this through restauraControles.
void TfrmBaixaAuto::btnCancelarBoletosClick()
{
    estadoAntesBoletos_.clear();
    for (QWidget *w : std::initializer_list<QWidget *>{
             pgcBaixa->tabBar(), edtCob, btnPesqCob, edtVendedor, edtDataCob, edtQtdTitCob,
             edtVlrTotalCob, btnCancelarBoletos, mskDtMovtoCob, btnExibirTitBxRomaCob,
             dbgTitBaixaCob, dbgFichaFinancCob, btnIntegracaoCX, rdgTipointCX, dbgIntegracaoCX,
             btnBaixar, btnCancelar, edtVlrTotRec}) {
        // The state is recorded before disabling, since some controls may already be off, such as
        // btnBaixar on a route with payment dates missing.
        estadoAntesBoletos_.append({w, w->isEnabled()});
        w->setEnabled(false);
    }
    // These point into titulos_, so they hold only while that list is unchanged; they are not kept
    // beyond this method.
    QList<const TituloViagem *> comBoleto;
    for (const TituloViagem &t : titulos_)
        if (t.bolId > 0)
            comBoleto << &t;
    iniciaGrade(dbgBoletos, int(comBoleto.size()));
    for (int r = 0; r < comBoleto.size(); ++r) {
        celulaTexto(dbgBoletos, r, 0, comBoleto[r]->seuNumero);
        celulaTexto(dbgBoletos, r, 1, comBoleto[r]->nomeFantasia);
        celulaValor(dbgBoletos, r, 2, comBoleto[r]->vrPar);
    }
    edtMotivo->clear();
    pnlBoletos->setVisible(true);
    dbgBoletos->setFocus();
}

// Gives each control the state it had instead of enabling them all, so a blocked settlement stays
// blocked. With nothing recorded it only hides the panel.
void TfrmBaixaAuto::restauraControles()
{
    for (const auto &[w, enabled] : estadoAntesBoletos_)
        w->setEnabled(enabled);
    estadoAntesBoletos_.clear();
    pnlBoletos->setVisible(false);
}

void TfrmBaixaAuto::btnSairClick()
{
    restauraControles();
}

// Declining the question or leaving the reason empty keeps the panel open. Once the cancellation
// has been tried, the panel closes whether it succeeded or not.
void TfrmBaixaAuto::btnConfirmarClick()
{
    const UsuarioBaixa u = usuario();
    if (!ConfirmacaoSistema(u.nome + u", deseja realmente cancelar os boletos exibidos?"_s, u"S"_s))
        return;
    const QString motivo = edtMotivo->text().trimmed().toUpper();
    if (motivo.isEmpty()) {
        MensagemSistema(u"Informe o motivo do cancelamento!"_s, u"I"_s);
        edtMotivo->setFocus();
        return;
    }
    try {
        // Receives the whole titulos_, not just the rows listed in the panel.
        CancelaBoletosRecebidos(*db_, u.company, u.apelido, motivo, titulos_);
        dbgBoletos->setCurrentCell(0, 0);
        MensagemSistema(u"Boletos cancelados com sucesso!"_s, u"I"_s);
    } catch (const std::exception &e) {
        const QString texto = errorMessage(e);
        // Texts starting with "Erro" are shown as errors, any other exception text as a plain
        // notice.
        MensagemSistema(texto, texto.startsWith(u"Erro"_s) ? u"E"_s : u"I"_s);
    }
    restauraControles();
    // Must follow restauraControles, which would enable the button again. It stays disabled until
    // carrega loads a route.
    btnCancelarBoletos->setEnabled(false);
}

} // namespace tarvo::receivables
