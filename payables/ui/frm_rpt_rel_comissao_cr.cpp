/*
 * Collects the filters of a seller and supervisor commission report, reads the commissions,
 * optionally settles them and shows the previews with their receipts. It works standalone or
 * inside an assistant, which sets the codes, the beneficiary and the deductions beforehand and
 * hears back through the callbacks in ligacao. Printing checks the filters, loads comissoes_,
 * works out baseSupervisor_, then the amount, the settlement and the previews, in that order,
 * since the later steps read those two members. Only the standalone mode records the settlement
 * here; in the assistant the amount is passed on.
 */
#include "payables/ui/frm_rpt_rel_comissao_cr.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The two pointers come in by reference, so the form's own members end up pointing at the new
// buttons. The first option starts selected, and as both live in the same box they exclude each
// other.
QGroupBox *grupoDeDois(QWidget *pai, const QString &nome, const QString &titulo,
                       QRadioButton *&a, const QString &textoA, QRadioButton *&b,
                       const QString &textoB)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QVBoxLayout(g);
    a = new QRadioButton(textoA, g);
    b = new QRadioButton(textoB, g);
    l->addWidget(a);
    l->addWidget(b);
    a->setChecked(true);
    return g;
}

QString textoCodigoNome(const QVariant &codigo, const QVariant &nome)
{
    // Code 7 with the name "Balcão" gives "007-Balcão", while 1234 keeps its four digits.
    // codigoDoCombo relies on this form to get the code back.
    return QString::number(codigo.toInt()).rightJustified(3, u'0') + u"-"_s +
           nome.toString().trimmed();
}

} // namespace

TfrmrptRelComissaoCR::TfrmrptRelComissaoCR(db::Database &db, Modo modo, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), modo_(modo)
{
    setObjectName(u"TfrmrptRelComissaoCR"_s);
    setWindowTitle(Caption());
    actImprimir = criaAcaoTemplate(this, u"actImprimir"_s, u"Imprimir"_s, u"Imprimir"_s,
                                   QKeySequence(Qt::CTRL | Qt::Key_I));
    tlbButton->insertAction(actAjuda, actImprimir);
    // The toolbar has a button for the action only after the insertion above; asked earlier,
    // widgetForAction would return null.
    tlbButton->widgetForAction(actImprimir)->setObjectName(u"tlbImprimir"_s);
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });
    montaFiltros();
}

QString TfrmrptRelComissaoCR::Caption()
{
    return u":: Comissões CR (Liquidação) ::"_s;
}

void TfrmrptRelComissaoCR::montaFiltros()
{
    auto *corpo = new QVBoxLayout(body());
    auto *filtros = new QWidget(body());
    filtros->setMaximumWidth(640);
    corpo->addWidget(filtros, 0, Qt::AlignLeft | Qt::AlignTop);
    corpo->addStretch(1);
    auto *grade = new QGridLayout(filtros);
    auto *form = new QFormLayout;
    cbbSupervisor = new QComboBox(filtros);
    cbbSupervisor->setObjectName(u"cbbSupervisor"_s);
    cbbSupervisor->setMinimumWidth(300);
    cbbVendedor = new QComboBox(filtros);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    form->addRow(u"Supervisor"_s, cbbSupervisor);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    grade->addLayout(form, 0, 0, 1, 3);
    wwrdgTipoCons = grupoDeDois(filtros, u"wwrdgTipoCons"_s, u"Tipo de Consulta"_s, rbEmAberto,
                                u"Em Aberto"_s, rbQuitados, u"Quitados"_s);
    wwrdgOrdenacao = grupoDeDois(filtros, u"wwrdgOrdenacao"_s, u"Ordenação"_s, rbPorEmissao,
                                 u"Por Emissão"_s, rbPorLiquidacao, u"Por Liquidação"_s);
    wwrdgTipo = grupoDeDois(filtros, u"wwrdgTipo"_s, u"Tipo"_s, rbAnalitico, u"Analítico "_s,
                            rbSintetico, u"Sintético (somente vendedor)"_s);
    grade->addWidget(wwrdgTipoCons, 1, 0);
    grade->addWidget(wwrdgOrdenacao, 1, 1);
    grade->addWidget(wwrdgTipo, 1, 2);
    auto *periodo = new QGroupBox(u"Período"_s, filtros);
    periodo->setObjectName(u"gbPeriodo"_s);
    auto *datas = new QFormLayout(periodo);
    wwdtpIni = new QDateEdit(periodo);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(periodo);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    datas->addRow(u"Data Inicial"_s, wwdtpIni);
    datas->addRow(u"Data Final"_s, wwdtpFim);
    grade->addWidget(periodo, 2, 0, 1, 2);
    cbBaixa = new QCheckBox(u"Quitar Relatório (Emissão Recibo)"_s, filtros);
    cbBaixa->setObjectName(u"cbBaixa"_s);
    grade->addWidget(cbBaixa, 2, 2, Qt::AlignBottom);
    // This signal also fires when code fills or moves the combo, so the methods that refill it
    // block its signals and call the handler once themselves.
    connect(cbbVendedor, &QComboBox::currentIndexChanged, this, [this] { cbbVendedorChange(); });
    // activated answers to the user only, so filling the supervisors by code does not reload the
    // sellers.
    connect(cbbSupervisor, &QComboBox::activated, this, [this] { cbbSupervisorChange(); });
    connect(rbEmAberto, &QRadioButton::clicked, this, [this] { wwrdgTipoConsClick(); });
    connect(rbQuitados, &QRadioButton::clicked, this, [this] { wwrdgTipoConsClick(); });
    // toggled, unlike clicked, also reports the changes cbbVendedorChange makes by code, so the
    // ordering box follows them.
    connect(rbAnalitico, &QRadioButton::toggled, this, [this] { wwrdgTipoChange(); });
    // clicked does not fire on setChecked; whoever clears the box by code has to call
    // cbBaixaClick, as wwrdgTipoConsClick does.
    connect(cbBaixa, &QCheckBox::clicked, this, [this] { cbBaixaClick(); });
}

void TfrmrptRelComissaoCR::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Window system events, such as restoring a minimized window, and later showings are passed
    // over, as FormShow would reset the user's filters. The mark is set before loading, so a load
    // that fails is reported once and not tried again.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        try {
            FormShow();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }
}

void TfrmrptRelComissaoCR::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const int empresa = db::currentCompany();
    if (modo_ == Modo::Avulso) {
        const app::LookupScope scope = app::lookupScope(db_, empresa, u.userCode);
        // Otherwise the first seller added would already run cbbVendedorChange on a half-filled
        // combo; it runs once at the end instead.
        const QSignalBlocker bloqueio(cbbVendedor);
        cbbSupervisor->clear();
        for (const app::LookupItem &i : app::ComboSupervisores(db_, scope, true))
            cbbSupervisor->addItem(i.text, i.code);
        cbbVendedor->clear();
        for (const app::LookupItem &i : app::ComboVendedoresAtivos(db_, scope, true))
            cbbVendedor->addItem(i.text, i.code);
        // With no items the index is -1 and the text is empty, which codigoDoCombo reads as 0.
        cbbSupervisor->setCurrentIndex(cbbSupervisor->count() > 0 ? 0 : -1);
        cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    } else {
        preencheCombosAssistente();
    }
    const QDate hoje = QDate::currentDate();
    // The period starts as today to today.
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
    // The combo's signals were blocked in both branches, so the state that depends on the seller
    // is set here.
    cbbVendedorChange();
}

// In the assistant each combo gets at most one entry, the one for the code set beforehand, so
// CodVendedor and CodSupervisor must be in place before the form is first shown. A code that is
// not found leaves its combo empty, and printing for the seller then asks for one.
void TfrmrptRelComissaoCR::preencheCombosAssistente()
{
    const int empresa = db::currentCompany();
    const QSignalBlocker bloqueio(cbbVendedor);
    cbbVendedor->clear();
    cbbSupervisor->clear();
    const std::optional<QString> vendedor = app::NomeVendedor(db_, empresa, CodVendedor);
    if (vendedor && cbbVendedor->count() == 0)
        cbbVendedor->addItem(textoCodigoNome(CodVendedor, *vendedor), CodVendedor);
    QSqlQuery s = db_.exec(u"SELECT COD_SUP_VDA, NOME FROM SUPERVISOR_VENDAS WHERE COD_EMP = ?"
                           " AND COD_SUP_VDA = ?"_s,
                           {empresa, CodSupervisor});
    if (s.next() && cbbSupervisor->count() == 0)
        cbbSupervisor->addItem(textoCodigoNome(s.value(0), s.value(1)), s.value(0));
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    cbbSupervisor->setCurrentIndex(cbbSupervisor->count() > 0 ? 0 : -1);
}

int TfrmrptRelComissaoCR::codigoDoCombo(const QComboBox *combo) const
{
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

bool TfrmrptRelComissaoCR::pagandoVendedor() const
{
    // False in the standalone mode whatever pagando holds, which is why the printing code pairs it
    // with a separate test for that mode.
    return modo_ == Modo::Assistente && pagando == Beneficiario::Vendedor;
}

bool TfrmrptRelComissaoCR::pagandoSupervisor() const
{
    return modo_ == Modo::Assistente && pagando == Beneficiario::Supervisor;
}

void TfrmrptRelComissaoCR::DefineDeducoes(const db::RowSet &deducoes)
{
    // Must come before printing: the amount, the receipts and the printed deductions are taken
    // from this set.
    deducoes_ = deducoes;
}

void TfrmrptRelComissaoCR::MostraSoBeneficiario()
{
    // The combo is hidden but keeps its entry, since imprime still reads its text. pagando must be
    // set before this call.
    QComboBox *outro = pagando == Beneficiario::Vendedor ? cbbSupervisor : cbbVendedor;
    outro->hide();
    // The form layout is not kept as a member, so it is searched for; labelForField gives null in
    // layouts that do not hold the combo, such as the one with the dates.
    for (QFormLayout *f : findChildren<QFormLayout *>())
        if (QWidget *rotulo = f->labelForField(outro))
            rotulo->hide();
    wwrdgTipo->hide();
    // The assistant's own buttons stand for these.
    actFechar->setVisible(false);
    actAjuda->setVisible(false);
}

void TfrmrptRelComissaoCR::cbbVendedorChange()
{
    // For all sellers together only the summary exists: the type is forced to "Sintético" and
    // locked, and settling is not offered. A single seller goes back to "Analítico".
    const bool todos = cbbVendedor->currentText().trimmed() == u"000-TODOS"_s;
    cbBaixa->setEnabled(!todos && rbEmAberto->isChecked());
    (todos ? rbSintetico : rbAnalitico)->setChecked(true);
    wwrdgTipo->setEnabled(!todos);
    // Called directly because setChecked on a button that is already checked emits nothing.
    wwrdgTipoChange();
}

void TfrmrptRelComissaoCR::cbbSupervisorChange()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    {
        // Held only while the combo is refilled; the seller's rules are then applied once, after
        // the block.
        const QSignalBlocker bloqueio(cbbVendedor);
        cbbVendedor->clear();
        for (const app::LookupItem &i : app::ComboVendedoresAtivosSupervisor(
                 db_, scope, codigoDoCombo(cbbSupervisor), true))
            cbbVendedor->addItem(i.text, i.code);
        cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    }
    cbbVendedorChange();
}

void TfrmrptRelComissaoCR::wwrdgTipoConsClick()
{
    // The same rule as in cbbVendedorChange: only open commissions of a single seller can be
    // settled.
    cbBaixa->setEnabled(rbEmAberto->isChecked() &&
                        cbbVendedor->currentText().trimmed() != u"000-TODOS"_s);
    // A change between open and settled drops the tick, and the call below tells the assistant
    // about it.
    cbBaixa->setChecked(false);
    cbBaixaClick();
}

void TfrmrptRelComissaoCR::wwrdgTipoChange()
{
    // The ordering is offered for the detailed report only.
    wwrdgOrdenacao->setEnabled(rbAnalitico->isChecked());
}

void TfrmrptRelComissaoCR::cbBaixaClick()
{
    // The standalone form has no one to tell, and the assistant may leave the callback unset.
    if (modo_ != Modo::Assistente || !ligacao.quitarMudou)
        return;
    // The code sent along is that of the person being paid, not always the seller's.
    const int codigo =
        pagandoVendedor() ? codigoDoCombo(cbbVendedor) : codigoDoCombo(cbbSupervisor);
    ligacao.quitarMudou(cbBaixa->isChecked(), codigo);
}

double TfrmrptRelComissaoCR::deducoesLiquidas() const
{
    if (modo_ != Modo::Assistente)
        return 0.0;
    // Adds the VR_PAR_LIQ of the deductions: 100.00 and 50.50 give 150.50. A null amount counts as
    // 0, and so does an empty set.
    double total = 0.0;
    for (qsizetype i = 0; i < deducoes_.size(); ++i)
        total += deducoes_.value(i, u"VR_PAR_LIQ"_s).toDouble();
    return total;
}

ImpressaoComissaoCR TfrmrptRelComissaoCR::cabecalhoImpressao() const
{
    // The filters are copied once, so the query, the settlement and the printed heading use the
    // same period even if the fields change in the meantime.
    ImpressaoComissaoCR p;
    p.emissao = QDateTime::currentDateTime();
    p.ini = wwdtpIni->date();
    p.fim = wwdtpFim->date();
    p.tipoConsulta = rbEmAberto->isChecked() ? rbEmAberto->text() : rbQuitados->text();
    p.supervisor = cbbSupervisor->currentText();
    p.vendedor = cbbVendedor->currentText();
    p.ordenacao = rbPorEmissao->isChecked() ? rbPorEmissao->text() : rbPorLiquidacao->text();
    p.tipo = rbAnalitico->isChecked() ? rbAnalitico->text() : rbSintetico->text();
    return p;
}

ReciboComissao TfrmrptRelComissaoCR::reciboPara(double valor, const QString &assinatura) const
{
    const int empresa = db::currentCompany();
    ReciboComissao r;
    // The head office's name, the first branch's when none is marked.
    QSqlQuery f = db_.exec(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY"
                           " CASE WHEN MATRIZ = 'S' THEN 0 ELSE 1 END, COD_DIV"_s,
                           {empresa});
    r.pagador = f.next() ? f.value(0).toString().trimmed() : QString();
    // Releases the first query before the next one runs on the same database.
    f.finish();
    const QString cidade =
        db_.scalar(u"SELECT CIDADE FROM TEMPRESA WHERE COD_EMP = ?"_s, {empresa}).toString();
    // Taken once, so the place-and-date line and the settlement date on the receipt agree.
    const QDate hoje = QDate::currentDate();
    r.valor = valor;
    r.referencia = receivables::ReferenciaRecibo(wwdtpIni->date(), wwdtpFim->date());
    r.localData = receivables::LocalEDataRecibo(cidade, hoje);
    // The combo text carries the code in front of the name, so it is converted before it serves as
    // the signature.
    r.assinatura = receivables::NomeDoCombo(assinatura);
    r.baixadoEm = hoje;
    return r;
}

// The amount to pay in the assistant; false (after telling why) when the deductions reach it.
bool TfrmrptRelComissaoCR::calculaValorAssistente(ImpressaoComissaoCR &p, double &valor)
{
    const double deducoes = deducoesLiquidas();
    if (pagandoSupervisor()) {
        // Relies on baseSupervisor_, which actImprimirExecute works out just before this call.
        valor = receivables::CalculaComissaoSupervisor(comissoes_, baseSupervisor_, deducoes);
        if (valor <= 0.0) {
            MensagemSistema(u"Total da dedução maior que o valor da comissão!\rFavor voltar ao"
                            " índice \"Dedução\" e retirar um ou mais itens da dedução para"
                            " poder realizar o abatimento da comissão!"_s,
                            u"I"_s);
            // Takes the user back to the deductions when the assistant provides for it; without
            // the callback the message alone remains.
            if (ligacao.voltaDeducoes)
                ligacao.voltaDeducoes();
            return false;
        }
    } else {
        valor = receivables::CalculaComissaoVendedor(comissoes_, deducoes);
    }
    // A supervisor's amount has already passed the same test above, so in practice this one is for
    // the seller. An amount of exactly 0.00 is refused too.
    if (valor <= 0.0) {
        MensagemSistema(u"O total da dedução ultrapassa o valor da comissão!\rNão será possível"
                        " realizar o abatimento da comissão com a dedução!\r\rPor gentileza,"
                        " atualizar a dedução selecionada no índice anterior!"_s,
                        u"I"_s);
        if (ligacao.voltaDeducoes)
            ligacao.voltaDeducoes();
        return false;
    }
    // The deductions join the printout only once the amount has proved positive.
    p.deducoes = deducoes_;
    return true;
}

// The question, the mark (standalone) and the receipts; false when the user says No or the
// mark fails.
bool TfrmrptRelComissaoCR::quitaRelatorio(ImpressaoComissaoCR &p, int vendedor)
{
    if (!ConfirmacaoSistema(u"Selecionado para efetuar a baixa das comissões exibidas no"
                            " relatório. Deseja continuar?"_s,
                            u"S"_s)) {
        // A "No" drops the rows just read and prints nothing; the next attempt starts with a new
        // query.
        comissoes_ = db::RowSet();
        wwdtpIni->setFocus();
        return false;
    }
    // In the assistant nothing is written here: the caller gets the amount through valorComissao
    // after this returns true.
    if (modo_ == Modo::Avulso) {
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        try {
            // Receives the commissions just listed along with the period and the seller, taken
            // from the copy of the filters and not from the fields again. The settlement time is
            // the server's, not this machine's.
            receivables::SP_ERP_BXCOMISSAOCR_LIQUIDACAO(
                db_, {.PCOD_EMP = db::currentCompany(),
                      .PDT_INI = p.ini,
                      .PDT_FIM = p.fim,
                      .PDT_BX = db::DataHoraServidor(db_),
                      .PCOD_VEND = vendedor,
                      .PNOME_USER = u.name,
                      .PCOD_USER = u.userCode,
                      .listadas = receivables::ComissoesListadas(comissoes_)});
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao realizar baixa de comissões!\rMsg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
            // Leaves before comRecibo is set, so a failed settlement produces neither receipt nor
            // preview.
            return false;
        }
    }
    p.comRecibo = true;
    MensagemSistema(u"Quitação do relatório efetuada com sucesso!"_s, u"I"_s);
    return true;
}

void TfrmrptRelComissaoCR::imprime(const ImpressaoComissaoCR &p, int supervisor)
{
    stbPainel0->setText(u"Aguarde..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const double percentual = receivables::PercentualSupervisor(comissoes_);
    const bool quitado = p.comRecibo;
    // One printing can show both reports, and each has its own receipt and deductions, so each
    // gets its own copy of the common data.
    ImpressaoComissaoCR vendedor = p;
    ImpressaoComissaoCR doSupervisor = p;
    // In the assistant the seller's receipt is for the commission after deductions; standalone it
    // is for the total net commission of the rows read.
    vendedor.recibo = reciboPara(modo_ == Modo::Assistente
                                     ? receivables::CalculaComissaoVendedor(comissoes_,
                                                                            deducoesLiquidas())
                                     : receivables::ResumoDasComissoes(comissoes_)
                                           .totalComissaoLiquida,
                                 cbbVendedor->currentText());
    doSupervisor.recibo = reciboPara(receivables::CalculaComissaoSupervisor(
                                         comissoes_, baseSupervisor_, deducoesLiquidas()),
                                     cbbSupervisor->currentText());
    // Everything after the first hyphen, so a name with hyphens stays whole: "012-Sul-Norte" gives
    // "Sul-Norte".
    doSupervisor.nomeSupervisor = cbbSupervisor->currentText().section(u'-', 1);
    doSupervisor.percSupervisor = percentual;
    doSupervisor.baseSupervisor = baseSupervisor_;
    // Standalone, a settlement brings receipts for both; in the assistant only the person being
    // paid gets one.
    vendedor.comRecibo = quitado && (modo_ == Modo::Avulso || pagandoVendedor());
    doSupervisor.comRecibo = quitado && (modo_ == Modo::Avulso || pagandoSupervisor());
    // Deductions belong to the beneficiary alone, so the other report is printed without them.
    // Standalone, both sets are cleared.
    if (!pagandoVendedor())
        vendedor.deducoes = db::RowSet();
    if (!pagandoSupervisor())
        doSupervisor.deducoes = db::RowSet();
    // The wait cursor covers the calculations and the receipt queries and must be gone before a
    // preview opens.
    QApplication::restoreOverrideCursor();
    stbPainel0->clear();
    if (modo_ == Modo::Avulso || pagandoVendedor())
        report::ShowPreview(MontaComissaoAnalitico(vendedor), Caption(), this);
    // Skipped when no supervisor was chosen, when a seller is being paid in the assistant (the
    // code is then 0) or when the rows give no percentage.
    if (supervisor > 0 && percentual > 0.0)
        report::ShowPreview(MontaComissaoSupervisor(doSupervisor), Caption(), this);
    // Comes after the preview calls and tells the assistant whether the settlement box was ticked.
    if (modo_ == Modo::Assistente && ligacao.previewFechado)
        ligacao.previewFechado(cbBaixa->isChecked());
}

bool TfrmrptRelComissaoCR::actImprimirExecute()
{
    // A single day, with both dates equal, is accepted.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    const bool avulso = modo_ == Modo::Avulso;
    // Only the seller is required; a blank supervisor goes on as 0.
    if ((avulso || pagandoVendedor()) && cbbVendedor->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Vendedor."_s, u"I"_s);
        cbbVendedor->setFocus();
        return false;
    }
    // In the assistant only the beneficiary's code is sent and the other goes as 0, so the query
    // is not narrowed by the person who is not being paid.
    const int vendedor = avulso || pagandoVendedor() ? codigoDoCombo(cbbVendedor) : 0;
    const int supervisor = avulso || pagandoSupervisor() ? codigoDoCombo(cbbSupervisor) : 0;
    ImpressaoComissaoCR p = cabecalhoImpressao();
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    try {
        // A user with no row in TUSUARIOS gives a null value, which becomes 0.
        const int tipoNome = db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE"
                                        " COD_EMPRESA = ? AND COD_USER = ?"_s,
                                        {db::currentCompany(), u.userCode})
                                 .toInt();
        // Kept in the member because the amount, the settlement and the receipts are all worked
        // out from these same rows.
        comissoes_ = receivables::SP_ERP_CONSCOMISSAOCR_LIQUIDACAO(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PDT_INI = p.ini,
                  .PDT_FIM = p.fim,
                  .PCOD_VEND = vendedor,
                  .PTIPO_CONS = rbEmAberto->isChecked() ? u"1"_s : u"2"_s,
                  .PORDENACAO = rbPorEmissao->isChecked() ? 1 : 2,
                  .PTIPO_NOME = tipoNome,
                  .PSUPERVISOR = supervisor,
                  .PTIPO = rbAnalitico->isChecked() ? 0 : 1});
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao realizar pesquisa de comissões!\rMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
    if (comissoes_.isEmpty()) {
        MensagemSistema(u"Não existem dados a serem impressos!"_s, u"I"_s);
        return false;
    }
    p.comissoes = comissoes_;
    // The summary ends here: it involves no deductions, no settlement and no receipt.
    if (rbSintetico->isChecked()) {
        report::ShowPreview(MontaComissaoSintetico(p), Caption(), this);
        return true;
    }
    // Reset at each printing, so the base of an earlier supervisor does not reach this one's
    // report or receipt.
    baseSupervisor_ = 0;
    if (((avulso && supervisor > 0) || pagandoSupervisor()) &&
        receivables::PercentualSupervisor(comissoes_) > 0.0)
        baseSupervisor_ = receivables::BaseCalculoSupervisor(comissoes_);
    double valor = 0.0;
    // Runs before the confirmation, so the user is not asked to settle an amount that the
    // deductions have used up. Standalone, valor stays at 0 and goes unused.
    if (!avulso && cbBaixa->isChecked() && !calculaValorAssistente(p, valor))
        return false;
    // The settled list can still be printed, but it is not settled a second time.
    if (cbBaixa->isChecked() && rbEmAberto->isChecked()) {
        if (!quitaRelatorio(p, vendedor))
            return false;
        // The assistant receives the amount once the settlement is confirmed and before the
        // previews are shown.
        if (!avulso && ligacao.valorComissao)
            ligacao.valorComissao(valor);
    }
    imprime(p, supervisor);
    return true;
}

} // namespace tarvo::payables
