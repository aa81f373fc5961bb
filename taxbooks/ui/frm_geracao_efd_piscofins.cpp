/*
 * Builds the form that produces one EFD Contribuições file and turns its fields into a single
 * parameter object for the generator. The first showing loads the branches and accountants of the
 * current company and ticks the record list; later edits go through handlers that keep dependent
 * fields in step. A run passes a chain of checks and questions, calls the generator and reports
 * its outcome. The flag aplicando_ marks writes to the two lists made by the code itself, so that
 * they are not taken for user clicks. Record rows are known by position alone, so their order
 * matters.
 */
#include "taxbooks/ui/frm_geracao_efd_piscofins.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/period_validation.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/efd_processing.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;
namespace ec = efd_contribuicoes;

namespace {

// Each button's id is its index in opcoes, so the order of the texts is part of the contract:
// modo() reads id 1 of rdgGeracao as Consolidado, and TipoDocumento is the raw id of rdgTipo.
// Texts may be reworded but not reordered. At least one text is needed, because button(0) is
// preselected.
QButtonGroup *grupo(QWidget *parent, const QString &nome, const QString &titulo,
                    const QStringList &opcoes, QGroupBox **caixaOut)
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
    *caixaOut = caixa;
    return g;
}

// In the mask a 9 demands a digit and a 0 lets it stay blank. text() drops the blanks but keeps
// the slashes, so an untouched field reads as "//" and not as an empty string.
QLineEdit *campoData(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setInputMask(u"99/99/00;_"_s);
    e->setMinimumWidth(80);
    e->setMaximumWidth(90);
    return e;
}

QListWidget *listaMarcavel(QWidget *parent, const QString &nome)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(nome);
    return l;
}

} // namespace

QString TfrmGeracaoEFDPISCOFINS::Caption()
{
    return u":: Geração EFD Contribuições ::"_s;
}

TfrmGeracaoEFDPISCOFINS::TfrmGeracaoEFDPISCOFINS(QWidget *parent)
    : TfrmGeracaoEFDPISCOFINS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmGeracaoEFDPISCOFINS::TfrmGeracaoEFDPISCOFINS(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmGeracaoEFDPISCOFINS"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    auto *grade = new QGridLayout;
    chklstFilial = listaMarcavel(body(), u"chklstFilial"_s);
    chklstFilial->setMinimumHeight(70);
    chklstFilial->setMaximumHeight(100);
    grade->addWidget(new QLabel(u"Filial"_s, body()), 0, 0, Qt::AlignTop);
    grade->addWidget(chklstFilial, 0, 1, 1, 3);
    cbbContabilista = new QComboBox(body());
    cbbContabilista->setObjectName(u"cbbContabilista"_s);
    cbbContabilista->setMinimumWidth(260);
    grade->addWidget(new QLabel(u"Contabilista"_s, body()), 1, 0);
    grade->addWidget(cbbContabilista, 1, 1, 1, 3);
    QGroupBox *caixaTipo = nullptr;
    rdgTipo = grupo(body(), u"rdgTipo"_s, u"Tipo"_s,
                    {u"Todas"_s, u"Saídas"_s, u"Entradas"_s, u"PDV"_s}, &caixaTipo);
    grade->addWidget(caixaTipo, 2, 0, 1, 4);
    mskDtIni = campoData(body(), u"mskDtIni"_s);
    mskDtFim = campoData(body(), u"mskDtFim"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(mskDtIni);
    periodo->addWidget(new QLabel(u"até"_s, body()));
    periodo->addWidget(mskDtFim);
    periodo->addSpacing(12);
    periodo->addWidget(new QLabel(u"Tipo de Escrituração:"_s, body()));
    cbbTipoEscrituracao = new QComboBox(body());
    cbbTipoEscrituracao->setObjectName(u"cbbTipoEscrituracao"_s);
    cbbTipoEscrituracao->addItems({u"0-Original"_s, u"1-Retificadora"_s});
    periodo->addWidget(cbbTipoEscrituracao);
    periodo->addStretch();
    grade->addWidget(new QLabel(u"Período:"_s, body()), 3, 0);
    grade->addLayout(periodo, 3, 1, 1, 3);
    edtRecAnt = new QLineEdit(body());
    edtRecAnt->setObjectName(u"edtRecAnt"_s);
    edtRecAnt->setMaxLength(42);
    edtRecAnt->setEnabled(false);
    grade->addWidget(new QLabel(u"Recibo Anterior"_s, body()), 4, 0);
    grade->addWidget(edtRecAnt, 4, 1, 1, 3);
    edtPathArqSaida = new QLineEdit(body());
    edtPathArqSaida->setObjectName(u"edtPathArqSaida"_s);
    edtPathArqSaida->setReadOnly(true);
    grade->addWidget(new QLabel(u"Path Arquivo :"_s, body()), 5, 0);
    grade->addWidget(edtPathArqSaida, 5, 1, 1, 3);
    QGroupBox *caixaGeracao = nullptr;
    rdgGeracao = grupo(body(), u"rdgGeracao"_s, u"Geração"_s, {u"Documental"_s, u"Consolidado"_s},
                       &caixaGeracao);
    grade->addWidget(caixaGeracao, 6, 0, 1, 4);
    layout->addLayout(grade);
    layout->addWidget(new QLabel(u"Registros:"_s, body()));
    chklstRegistros = listaMarcavel(body(), u"chklstRegistros"_s);
    chklstRegistros->setMinimumHeight(160);
    for (const QString &texto : ec::itensRegistros(ec::ModoGeracao::Documental, false)) {
        auto *item = new QListWidgetItem(texto, chklstRegistros);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(chklstRegistros, 1);

    actGerar = new QAction(u" Gerar "_s, this);
    actGerar->setObjectName(u"actGerar"_s);
    actGerar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    addAction(actGerar);
    // On an empty toolbar value(0) is null and insertAction then appends, so the button comes
    // first either way. The action has to be in the bar before widgetForAction can find its
    // button.
    tlbButton->insertAction(tlbButton->actions().value(0), actGerar);
    tlbButton->widgetForAction(actGerar)->setObjectName(u"tlbGerar"_s);

    connect(cbbContabilista, &QComboBox::currentIndexChanged, this,
            [this] { cbbContabilistaChange(); });
    connect(cbbTipoEscrituracao, &QComboBox::currentIndexChanged, this,
            [this] { cbbTipoEscrituracaoClick(); });
    connect(rdgGeracao, &QButtonGroup::idClicked, this, [this] { rdgGeracaoClick(); });
    connect(chklstRegistros, &QListWidget::itemChanged, this, [this] {
        if (!aplicando_)
            chklstRegistrosClickCheck();
    });
    connect(chklstFilial, &QListWidget::itemChanged, this, [this] {
        if (!aplicando_)
            chklstRegistrosClickCheck();
    });
    connect(actGerar, &QAction::triggered, this, [this] { actGerarExecute(); });
}

// Loading waits for the first showing and happens once. Repeating it on a later showing would
// clear the ticked branches and tick the records anew.
void TfrmGeracaoEFDPISCOFINS::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormActivate();
    }
}

QString TfrmGeracaoEFDPISCOFINS::usuario() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name;
}

ec::ModoGeracao TfrmGeracaoEFDPISCOFINS::modo() const
{
    return rdgGeracao->checkedId() == 1 ? ec::ModoGeracao::Consolidado
                                        : ec::ModoGeracao::Documental;
}

// CarregaContabilistas fills the combo with its signals blocked, so the output path has to be
// refreshed here by hand, once the combo has its current entry.
void TfrmGeracaoEFDPISCOFINS::FormActivate()
{
    CarregaFiliais();
    CarregaContabilistas();
    cbbContabilistaChange();
    mostraSelecao(QList<bool>(ec::kEntradas, true));
}

// Each row reads code, " - ", name, and listaFiliais() cuts the code back out of that text, so the
// separator must stay the same in both. The guard is needed because setting flags and ticks on a
// row already in the list emits itemChanged. Branches start unticked, so the user has to choose.
void TfrmGeracaoEFDPISCOFINS::CarregaFiliais()
{
    aplicando_ = true;
    chklstFilial->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE CRT = 3"
                           " AND VIRTUAL = 'N' AND COD_EMP = ? ORDER BY COD_DIV"_s,
                           {db::currentCompany()});
    while (q.next()) {
        auto *item = new QListWidgetItem(
            q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(), chklstFilial);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    aplicando_ = false;
}

void TfrmGeracaoEFDPISCOFINS::CarregaContabilistas()
{
    // Without the blocker the first added item would become current and fire the path lookup in
    // the middle of the load. A company with no accountant leaves the combo empty.
    const QSignalBlocker bloqueio(cbbContabilista);
    cbbContabilista->clear();
    QSqlQuery q = db_.exec(u"SELECT NOME FROM NF_DADOS_CONTABILISTA WHERE COD_EMP = ?"
                           " ORDER BY NOME"_s,
                           {db::currentCompany()});
    while (q.next())
        cbbContabilista->addItem(q.value(0).toString().trimmed());
    if (cbbContabilista->count() > 0)
        cbbContabilista->setCurrentIndex(0);
}

void TfrmGeracaoEFDPISCOFINS::cbbContabilistaChange()
{
    edtPathArqSaida->setText(
        ec::pastaContabilista(db_, db::currentCompany(), cbbContabilista->currentText()));
}

void TfrmGeracaoEFDPISCOFINS::cbbTipoEscrituracaoClick()
{
    const bool retificadora = cbbTipoEscrituracao->currentIndex() == 1;
    if (!retificadora)
        edtRecAnt->clear();
    edtRecAnt->setEnabled(retificadora);
}

// Changing the mode relabels the rows in place and then ticks them afresh, so a selection made
// before is lost. Row i takes text i; rows beyond the new texts keep their old one. The guard is
// dropped before mostraSelecao, which raises it again itself.
void TfrmGeracaoEFDPISCOFINS::rdgGeracaoClick()
{
    aplicando_ = true;
    const QStringList textos = ec::itensRegistros(modo(), true);
    for (int i = 0; i < chklstRegistros->count() && i < textos.size(); ++i)
        chklstRegistros->item(i)->setText(textos[i]);
    aplicando_ = false;
    mostraSelecao(QList<bool>(ec::kEntradas, true));
}

QList<bool> TfrmGeracaoEFDPISCOFINS::selecao() const
{
    QList<bool> s;
    for (int i = 0; i < chklstRegistros->count(); ++i)
        s << (chklstRegistros->item(i)->checkState() == Qt::Checked);
    return s;
}

// A row past the end of s is unticked, since value(i) then returns false. The guard keeps each
// setCheckState from re-entering chklstRegistrosClickCheck. It ends as false whatever it was
// before, so a caller holding it would lose it here.
void TfrmGeracaoEFDPISCOFINS::mostraSelecao(const QList<bool> &s)
{
    aplicando_ = true;
    for (int i = 0; i < chklstRegistros->count(); ++i)
        chklstRegistros->item(i)->setCheckState(s.value(i) ? Qt::Checked : Qt::Unchecked);
    aplicando_ = false;
}

// Reads all ticks, lets the rules edit the list in place for the current mode and writes it back,
// so a row the rules override shows their value at once.
void TfrmGeracaoEFDPISCOFINS::chklstRegistrosClickCheck()
{
    QList<bool> s = selecao();
    ec::aplicaSelecaoForcada(s, modo());
    mostraSelecao(s);
}

// Takes the text before the first " - ": the row "10 - Comercial - Sul" gives 10, so a dash in the
// name does no harm. With nothing ticked the result is "()", the exact text ValidaGeracao tests
// for.
QString TfrmGeracaoEFDPISCOFINS::listaFiliais() const
{
    QStringList codigos;
    for (int i = 0; i < chklstFilial->count(); ++i)
        if (chklstFilial->item(i)->checkState() == Qt::Checked)
            codigos << chklstFilial->item(i)->text().section(u" - "_s, 0, 0).trimmed();
    return u"("_s + codigos.join(u", "_s) + u")"_s;
}

// Stops at the first failed check. Removing the older file comes last, so that no check in this
// method can still fail once it is gone.
bool TfrmGeracaoEFDPISCOFINS::ValidaGeracao(const QString &lista)
{
    if (lista == u"()") {
        MensagemSistema(ec::mensagemFilialNaoSelecionada(), u"I"_s);
        chklstFilial->setFocus();
        return false;
    }
    if (!ValidaPeriodo(mskDtIni, mskDtFim, u"S"_s))
        return false;
    if (!ec::reciboAnteriorValido(cbbTipoEscrituracao->currentIndex(), edtRecAnt->text())) {
        MensagemSistema(ec::mensagemReciboAnterior(), u"I"_s);
        edtRecAnt->setFocus();
        return false;
    }
    const QString pasta = edtPathArqSaida->text();
    const QString arquivo = QDir(pasta).filePath(ec::nomeArquivoContribuicoes());
    // An empty folder would make QDir point at the working directory, so the existence test and
    // the removal are skipped for it.
    if (!pasta.isEmpty() && QFile::exists(arquivo)) {
        if (!ConfirmacaoSistema(ec::perguntaSubstituirArquivo(pasta), u"S"_s))
            return false;
        QFile::remove(arquivo);
    }
    return true;
}

ec::TParamGeracao TfrmGeracaoEFDPISCOFINS::MontaParametrosGeracao(const QString &lista) const
{
    ec::TParamGeracao p;
    p.ListaFiliais = lista;
    p.TipoDocumento = rdgTipo->checkedId();
    // Both dates of the run come from the start field by way of mesDaGeracao; the end field serves
    // the period check alone. Text that is no date becomes a null QDate.
    const QDate inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
    const auto mes = ec::mesDaGeracao(inicio);
    p.DataInicial = mes.first;
    p.DataFinal = mes.second;
    p.Modo = modo();
    p.TipoEscrituracao = cbbTipoEscrituracao->currentIndex();
    p.ReciboAnterior = p.TipoEscrituracao == 1 ? edtRecAnt->text() : QString();
    p.empresa = db::currentCompany();
    p.usuario = usuario();
    p.pastaSaida = edtPathArqSaida->text();
    p.contabilista = cbbContabilista->currentText();
    p.codigoAlfanumerico = invoicing::ParametrosNotaFiscal::le(db_, p.empresa)
                               .CONSIDERA_CODPROD_ALFANUMERICO.trimmed() == u"S";
    p.selecao = selecao();
    return p;
}

void TfrmGeracaoEFDPISCOFINS::actGerarExecute()
{
    const int empresa = db::currentCompany();
    const int tempo = ec::ObtemTempoLimiteContribuicoes(db_, empresa);
    const QString lista = listaFiliais();
    if (!ec::existeParametrizacao(db_, empresa)) {
        MensagemSistema(ec::mensagemSemParametrizacao(), u"I"_s);
        return;
    }
    // the layout before the checks: an older file is never deleted for a run that cannot start
    const int versao = ec::VersaoLeiauteContribuicoes(db_, empresa);
    if (versao != 5 && versao != 6) {
        MensagemSistema(ec::mensagemLeiauteNaoSuportado(versao), u"I"_s);
        return;
    }
    if (!ValidaGeracao(lista))
        return;
    ec::TParamGeracao p = MontaParametrosGeracao(lista);
    p.TempoLimite = tempo;
    bool movimento = false;
    try {
        // A failed query ends the attempt with its own message. It is not taken for a period
        // without movement, which would lead to the wrong question.
        movimento = ec::temMovimento(db_, p);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro gerar arquivo SPED! Msg Org: "_s + errorMessage(e), u"E"_s);
        return;
    }
    // asked before the run: no question while its transaction is open
    if (!movimento && !ConfirmacaoSistema(ec::perguntaSemMovimento(), u"S"_s))
        return;
    // The form is locked for the whole call, so its fields and button cannot be used while the
    // generator works. It is unlocked before the outcome is reported.
    setEnabled(false);
    const ec::DesfechoContribuicoes d = ec::GeraArquivoContribuicoes(db_, p, versao, movimento);
    setEnabled(true);
    fechamento(d, p);
}

void TfrmGeracaoEFDPISCOFINS::fechamento(const ec::DesfechoContribuicoes &d,
                                         const ec::TParamGeracao &p)
{
    using E = ec::DesfechoContribuicoes::Estado;
    const QString pasta = p.pastaSaida;
    // This notice does not end the method: a run with falhaInicio set still gets the report of its
    // state below.
    if (d.falhaInicio)
        MensagemSistema(u"Erro durante chamada da função Inicia_SPED."_s, u"I"_s);
    if (d.estado == E::Falhou) {
        MensagemSistema(d.mensagem, d.informacao ? u"I"_s : u"E"_s);
        return;
    }
    if (d.estado == E::Cancelado)
        return;
    if (d.estado == E::Gerado) {
        stbPainel0->setText(u"Geração Concluída!"_s);
        MensagemSistema(u"Verifique os arquivos de saída em "_s + pasta, u"I"_s);
        return;
    }
    // Reached by any state other than the three handled above. The log is opened only on request,
    // and a missing one gives a message instead.
    stbPainel0->setText(u"Geração com Erros - Arquivo NÃO Gerado."_s);
    if (ConfirmacaoSistema(p.usuario +
                               u". Ocorreram erros durante a geração do arquivo SPED. Arquivo "
                               "NÃO gerado! Deseja abrir arquivo com LOG de erros criados em: "_s +
                               pasta + u"?"_s,
                           u"S"_s)) {
        const QString log = QDir(pasta).filePath(ec::nomeErros());
        if (!QFile::exists(log))
            MensagemSistema(u"Não foi possível encontrar o arquivo de log!"_s, u"E"_s);
        else
            ui::openExportedFile(log);
    }
}

} // namespace tarvo::taxbooks
