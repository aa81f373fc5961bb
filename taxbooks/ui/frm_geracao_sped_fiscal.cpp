/*
 * Builds the form for the SPED Fiscal file of one branch, in a full run or a Bloco K run, and
 * reports how the run ended. Record ticks travel as a map from record code to bool: estado() reads
 * it off the list, the rule functions change it and mostraEstado() writes it back. Those rules
 * also depend on parametros_, which is reloaded when the branch changes and has to be current
 * before ticks are judged. Both buttons lead to GeraArquivo, which gathers the fields into one
 * parameter object, checks it, asks before replacing a file and then calls the generator.
 */
#include "taxbooks/ui/frm_geracao_sped_fiscal.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

QButtonGroup *grupo(QWidget *parent, QGridLayout *grade, int linha, const QString &nome,
                    const QString &titulo, const QStringList &opcoes)
{
    auto *caixa = new QGroupBox(titulo, parent);
    caixa->setObjectName(nome + u"Caixa"_s);
    auto *l = new QHBoxLayout(caixa);
    auto *g = new QButtonGroup(parent);
    g->setObjectName(nome);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i], caixa);
        r->setObjectName(nome + QString::number(i));
        g->addButton(r, i);
        l->addWidget(r);
    }
    g->button(0)->setChecked(true);
    grade->addWidget(caixa, linha, 0, 1, 4);
    return g;
}

QDateEdit *campoData(QWidget *parent, const QString &nome)
{
    auto *e = new QDateEdit(QDate::currentDate(), parent);
    e->setObjectName(nome);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    e->setMinimumWidth(110);
    return e;
}

} // namespace

QString TfrmGeracaoSPEDFISCAL::Caption()
{
    return u":: Geração SPED FISCAL ::"_s;
}

TfrmGeracaoSPEDFISCAL::TfrmGeracaoSPEDFISCAL(QWidget *parent)
    : TfrmGeracaoSPEDFISCAL(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmGeracaoSPEDFISCAL::TfrmGeracaoSPEDFISCAL(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmGeracaoSPEDFISCAL"_s);
    setWindowTitle(Caption());
    // Closing the window deletes the object, so it has to be created with new, and a plain pointer
    // to it is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(220);
    cbbContabilista = new QComboBox(this);
    cbbContabilista->setObjectName(u"cbbContabilista"_s);
    cbbContabilista->setMinimumWidth(220);
    grade->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    grade->addWidget(cbbFilial, 0, 1);
    grade->addWidget(new QLabel(u"Contabilista"_s, this), 0, 2);
    grade->addWidget(cbbContabilista, 0, 3);
    wwrdgGeracao = grupo(this, grade, 1, u"wwrdgGeracao"_s, u"Geração"_s,
                         {u"Todos"_s, u"Saídas"_s, u"Entradas"_s, u"PDV"_s});
    wwrdgFinalidade = grupo(this, grade, 2, u"wwrdgFinalidade"_s, u"Finalidade"_s,
                            {u"Original"_s, u"Substituição"_s});
    edtPathArqSaida = new QLineEdit(this);
    edtPathArqSaida->setObjectName(u"edtPathArqSaida"_s);
    edtPathArqSaida->setReadOnly(true);
    grade->addWidget(new QLabel(u"Caminho Arquivo"_s, this), 3, 0);
    grade->addWidget(edtPathArqSaida, 3, 1, 1, 3);
    wwdtpIni = campoData(this, u"wwdtpIni"_s);
    wwdtpFim = campoData(this, u"wwdtpFim"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(new QLabel(u"à"_s, this));
    periodo->addWidget(wwdtpFim);
    lblInv = new QLabel(u"Inventário"_s, this);
    lblInv->setObjectName(u"lblInv"_s);
    mskedtInv = new QLineEdit(this);
    mskedtInv->setObjectName(u"mskedtInv"_s);
    // The month digits are required and the year digits may stay blank. An untouched field reads
    // as "/", and CriaParamGeracao passes that on even while the field is hidden.
    mskedtInv->setInputMask(u"99/0000;_"_s);
    mskedtInv->setMaximumWidth(90);
    periodo->addWidget(lblInv);
    periodo->addWidget(mskedtInv);
    periodo->addStretch();
    grade->addWidget(new QLabel(u"Período"_s, this), 4, 0);
    grade->addLayout(periodo, 4, 1, 1, 3);
    layout->addLayout(grade);
    layout->addWidget(new QLabel(u"Registros:"_s, this));
    chklstRegistros = new QListWidget(this);
    chklstRegistros->setObjectName(u"chklstRegistros"_s);
    chklstRegistros->setToolTip(
        u"Registro E500: Obrigatório apenas para estabelecimentos com Tipo de Atividade = "
        "0-Industrial ou equiparado a industrial, conforme Guia Prático"_s);
    for (const QString &texto : efd::itensRegistrosSped()) {
        auto *item = new QListWidgetItem(texto, chklstRegistros);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(chklstRegistros, 1);
    auto *botoes = new QHBoxLayout;
    btnGerar = new QPushButton(u"Gerar Arquivo Completo"_s, this);
    btnGerar->setObjectName(u"btnGerar"_s);
    btnGerarBlocoK = new QPushButton(u"Gerar Bloco K"_s, this);
    btnGerarBlocoK->setObjectName(u"btnGerarBlocoK"_s);
    cxpgbGerar = new QProgressBar(this);
    cxpgbGerar->setObjectName(u"cxpgbGerar"_s);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnGerarBlocoK);
    botoes->addWidget(cxpgbGerar, 1);
    layout->addLayout(botoes);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    lblInv->hide();
    mskedtInv->hide();

    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    PreencheComboFiliais(db_, scope, false, cbbFilial);
    PreencheComboContabilistas(db_, scope, cbbContabilista);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    if (cbbContabilista->count() > 0)
        cbbContabilista->setCurrentIndex(0);
    // The combos are filled and set before the signals are connected, so no handler has run yet
    // and the path is looked up once by hand.
    CarregaContabilista();
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { cbbFilialChange(); });
    connect(cbbContabilista, &QComboBox::currentIndexChanged, this,
            [this] { cbbContabilistaChange(); });
    connect(chklstRegistros, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemChanged(item); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(btnGerarBlocoK, &QPushButton::clicked, this, [this] { btnGerarBlocoKClick(); });
}

TfrmGeracaoSPEDFISCAL::~TfrmGeracaoSPEDFISCAL()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmGeracaoSPEDFISCAL::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow resets the ticks to the initial marking, so it runs for the first showing only; a
    // later one keeps the user's choices.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

// Reads the number in front of the first dash: "12 - Centro" gives 12. An empty combo, or text
// that does not begin with a number, gives 0.
int TfrmGeracaoSPEDFISCAL::filial() const
{
    return cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

QString TfrmGeracaoSPEDFISCAL::usuario() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name;
}

// The parameters are loaded first because the initial marking is worked out from them.
// mostraEstado runs no click rules, so the inventory label and field are hidden here directly.
void TfrmGeracaoSPEDFISCAL::FormShow()
{
    parametros_ = efd::ParametrosListaSped::le(db_, db::currentCompany(), filial());
    mostraEstado(efd::marcacaoInicialSped(parametros_));
    lblInv->hide();
    mskedtInv->hide();
}

// The lookup key is the data stored with the combo entry, not its visible text; the same value
// goes out as crcContabilista. With no entry selected it is an empty string.
void TfrmGeracaoSPEDFISCAL::CarregaContabilista()
{
    edtPathArqSaida->setText(efd::pastaSpedFiscalDoContabilista(
        db_, db::currentCompany(), cbbContabilista->currentData().toString()));
}

void TfrmGeracaoSPEDFISCAL::cbbContabilistaChange()
{
    CarregaContabilista();
}

// The new branch may have other parameters, so the present ticks are put through the rules again.
// The empty code says that no row was clicked.
void TfrmGeracaoSPEDFISCAL::cbbFilialChange()
{
    parametros_ = efd::ParametrosListaSped::le(db_, db::currentCompany(), filial());
    chklstRegistrosClickCheck(QString());
}

// Unticked rows get an entry too, with false. Rows are matched by code and not by position; if two
// had the same code, the lower one would win.
QMap<QString, bool> TfrmGeracaoSPEDFISCAL::estado() const
{
    QMap<QString, bool> e;
    for (int i = 0; i < chklstRegistros->count(); ++i) {
        const QListWidgetItem *item = chklstRegistros->item(i);
        e[efd::codigoDoItemSped(item->text())] = item->checkState() == Qt::Checked;
    }
    return e;
}

// A code absent from the map is unticked, because value() then returns false. Without aplicando_
// each changed row would come back through itemChanged and start the rules again before the rest
// had been written.
void TfrmGeracaoSPEDFISCAL::mostraEstado(const QMap<QString, bool> &e)
{
    aplicando_ = true;
    for (int i = 0; i < chklstRegistros->count(); ++i) {
        QListWidgetItem *item = chklstRegistros->item(i);
        item->setCheckState(e.value(efd::codigoDoItemSped(item->text())) ? Qt::Checked
                                                                         : Qt::Unchecked);
    }
    aplicando_ = false;
}

bool TfrmGeracaoSPEDFISCAL::marcado(const QString &codigo) const
{
    return estado().value(codigo);
}

// Unlike mostraEstado this leaves aplicando_ alone, so a tick that really changes sets off the
// rules as a click would, and they may alter other rows.
void TfrmGeracaoSPEDFISCAL::marca(const QString &codigo, bool valor)
{
    for (int i = 0; i < chklstRegistros->count(); ++i) {
        QListWidgetItem *item = chklstRegistros->item(i);
        if (efd::codigoDoItemSped(item->text()) == codigo)
            item->setCheckState(valor ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmGeracaoSPEDFISCAL::itemChanged(QListWidgetItem *item)
{
    if (!aplicando_)
        chklstRegistrosClickCheck(efd::codigoDoItemSped(item->text()));
}

// Takes the whole list through the rules and shows the result, with codigo naming the row that set
// it off. Whether the inventory field shows follows H005 as the rules leave it, not the click. The
// notice comes last, when list and field are already in their final state.
void TfrmGeracaoSPEDFISCAL::chklstRegistrosClickCheck(const QString &codigo)
{
    QMap<QString, bool> e = estado();
    const bool aviso = efd::aplicaRegrasMarcacaoSped(e, codigo, parametros_);
    mostraEstado(e);
    const bool inventario = e.value(u"H005"_s);
    lblInv->setVisible(inventario);
    mskedtInv->setVisible(inventario);
    if (inventario)
        mskedtInv->setFocus();
    if (aviso)
        MensagemSistema(efd::avisoItensSaidaC170(), u"I"_s);
}

efd::TParamGeracao TfrmGeracaoSPEDFISCAL::CriaParamGeracao(bool completo) const
{
    efd::TParamGeracao p;
    p.GeraCompleto = completo;
    p.CodFilial = filial();
    p.empresa = db::currentCompany();
    p.TempoLimite = efd::ObtemTempoLimite(db_, p.empresa);
    p.DataInicial = wwdtpIni->date();
    p.DataFinal = wwdtpFim->date();
    p.MesAnoInventario = mskedtInv->text();
    p.Geracao = wwrdgGeracao->checkedId();
    p.Finalidade = wwrdgFinalidade->checkedId();
    p.usuario = usuario();
    p.pastaSaida = edtPathArqSaida->text();
    p.crcContabilista = cbbContabilista->currentData().toString();
    p.registros = estado();
    return p;
}

bool TfrmGeracaoSPEDFISCAL::ValidaGeracao(const efd::TParamGeracao &p)
{
    if (!efd::existeParametrizacaoSped(db_, p.empresa)) {
        MensagemSistema(efd::mensagemSemParametrizacao(), u"I"_s);
        return false;
    }
    // The inventory month matters only with H005 ticked; otherwise whatever was left in the hidden
    // field is ignored by this check.
    if (p.marcado(u"H005"_s)) {
        const QString m = efd::validaMesAnoInventario(p.MesAnoInventario);
        if (!m.isEmpty()) {
            MensagemSistema(m, u"I"_s);
            mskedtInv->setFocus();
            return false;
        }
        // The average cost closing is looked at for the full file alone; a Bloco K run skips it.
        // The answer has three forms: empty lets the run go on, "-" stops it without a message,
        // and other text is shown as the error.
        if (p.GeraCompleto) {
            const QString f =
                efd::VerificaFechamentoCustoMedio(db_, p.empresa, p.CodFilial, p.MesAnoInventario);
            if (!f.isEmpty()) {
                if (f != u"-")
                    MensagemSistema(f, u"E"_s);
                return false;
            }
        }
    }
    // K010 without a stock closing is a question and not a refusal. It stands last, so the user's
    // answer can be the result of the whole check.
    if (p.marcado(u"K010"_s) &&
        !efd::ExisteFechamentoEstoque(db_, p.empresa, p.CodFilial, p.DataInicial))
        return ConfirmacaoSistema(efd::perguntaBlocoKSemFechamento(p.usuario), u"N"_s);
    return true;
}

void TfrmGeracaoSPEDFISCAL::btnGerarClick()
{
    GeraArquivo(true);
}

void TfrmGeracaoSPEDFISCAL::btnGerarBlocoKClick()
{
    bool algum = false;
    // One tick among these codes is enough. Once algum is true the || no longer calls marcado,
    // which rebuilds the whole map on each call.
    for (const char *c :
         {"E520", "H005", "H010", "K010", "K100", "K200", "K220", "K230", "K235", "K250"})
        algum = algum || marcado(QString::fromLatin1(c));
    if (!algum) {
        MensagemSistema(u"Selecione ao menos um registro do Bloco K para geração!"_s, u"I"_s);
        chklstRegistros->setFocus();
        return;
    }
    GeraArquivo(false);
}

// Each stage has its own try block so that the message names the step that failed. The parameters
// are built once, and the same object goes to the checks, the generator and the report, so all of
// them work from the same values.
void TfrmGeracaoSPEDFISCAL::GeraArquivo(bool completo)
{
    efd::TParamGeracao p;
    try {
        p = CriaParamGeracao(completo);
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar TimeOut!\rMsg.Original: "_s + e.message(), u"E"_s);
        return;
    }
    try {
        if (!ValidaGeracao(p))
            return;
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar conteúdo para geração do registro K200!\r"
                        "Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    try {
        if (efd::periodoSemLancamentosSped(db_, p)) {
            MensagemSistema(efd::mensagemPeriodoSemLancamentos(), u"I"_s);
            return;
        }
    } catch (const Error &e) {
        MensagemSistema(u"Erro na pesquisa dos lançamentos do período informado. Msg Org: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    const QString pasta = p.pastaSaida;
    // the older file stays until the new one is complete
    if (QFile::exists(QDir(pasta).filePath(u"SPED.TXT"_s)) &&
        !ConfirmacaoSistema(u"Já existe arquivo SPED salvo na pasta "_s + pasta +
                                u" ,deseja substituir?"_s,
                            u"S"_s))
        return;
    // Locked while the generator works, so that a click on either button cannot start a second
    // run.
    setEnabled(false);
    const efd::DesfechoSped d =
        efd::GeraArquivoSped(db_, p, efd::versaoLeiauteSpedFiscal(db_, p.empresa));
    setEnabled(true);
    reportaDesfecho(d, p);
}

void TfrmGeracaoSPEDFISCAL::reportaDesfecho(const efd::DesfechoSped &d, const efd::TParamGeracao &p)
{
    using E = efd::DesfechoSped::Estado;
    const QString pasta = p.pastaSaida;
    if (d.estado == E::Gerado) {
        MensagemSistema(u"Arquivo Gerado com Sucesso! Verifique os arquivos de saída em "_s + pasta,
                        u"I"_s);
        StatusBar1->showMessage(u"Geração Concluída."_s);
        return;
    }
    // From here on the file was not produced. The status text is set for every such state; Falhou
    // adds the generator's message and ComErros offers the log, while any further state gets the
    // status text alone.
    StatusBar1->showMessage(u"Geração com Erros - Arquivo NÃO Gerado - Verificar."_s);
    if (d.estado == E::Falhou) {
        MensagemSistema(d.mensagem, d.informacao ? u"I"_s : u"E"_s);
        return;
    }
    if (d.estado == E::ComErros &&
        ConfirmacaoSistema(p.usuario +
                               u". Ocorreram erros durante a geração do arquivo SPED. Arquivo "
                               "NÃO gerado! Deseja abrir arquivo com LOG de erros criados em: "_s +
                               pasta + u"?"_s,
                           u"S"_s)) {
        const QString log = QDir(pasta).filePath(u"ERRO.txt"_s);
        if (!QFile::exists(log))
            MensagemSistema(u"Não foi possível encontrar o arquivo de log!"_s, u"E"_s);
        else
            ui::openExportedFile(log);
    }
}

} // namespace tarvo::taxbooks
