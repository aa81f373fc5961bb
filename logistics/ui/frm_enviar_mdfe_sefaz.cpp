/*
 * Keeps two client datasets, loads on offer and loads chosen, and fills both from the same branch
 * and period query, which differs only in the situation code passed to it. Moving a load changes
 * the database through the queue rules and then rereads both grids, so the screen never moves rows
 * by itself. Sending checks the displayed counter, copies the lower grid into a list, numbers that
 * list and reloads grids and counter. Company and user come from the application context at each
 * use. The first show must fill the branch combo before the counter can be read.
 */
#include "logistics/ui/frm_enviar_mdfe_sefaz.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/fila_mdfe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

int empresaAtual()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// One grid column: dataset field name, type, string size, heading and display width. A width of 0
// declares the field but hides it from the grid.
struct Coluna {
    const char *campo;
    db::FieldType tipo;
    int tamanho;
    const char *titulo;
    int largura;
};

// carregaGrade looks each value up in the query's rows by these names, so a name here has to match
// a column of ConsultaRomaneiosMDFe. COD_EMP and MDFE_DIV are hidden with width 0 but must stay,
// because btnEnviarClick reads them to build the numbering queue.
const Coluna kColunas[] = {
    {"DATA", db::FieldType::DateTime, 0, "Data", 10},
    {"ROMID", db::FieldType::Integer, 0, "Romaneio", 9},
    {"MODELO", db::FieldType::String, 40, "Veículo", 20},
    {"PLACA", db::FieldType::String, 8, "Placa", 9},
    {"ITINERARIO", db::FieldType::String, 50, "Itinerário", 24},
    {"TOTAL", db::FieldType::Float, 0, "Total Rom.", 12},
    {"COD_EMP", db::FieldType::Integer, 0, "", 0},
    {"MDFE_DIV", db::FieldType::Integer, 0, "", 0},
};

// Both grids get the same fields from the one table, so a load looks the same before and after it
// is chosen. The display formats come after the loop because FieldByName needs the fields to
// exist.
void declaraColunas(db::Dataset &grade, const QString &nome)
{
    grade.setName(nome);
    for (const Coluna &c : kColunas) {
        db::Field &f =
            grade.addField(QString::fromLatin1(c.campo), c.tipo, db::FieldKind::Data, c.tamanho);
        f.SetDisplayLabel(QString::fromUtf8(c.titulo));
        f.SetDisplayWidth(c.largura);
        f.SetVisible(c.largura > 0);
    }
    grade.FieldByName(u"DATA"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
    grade.FieldByName(u"TOTAL"_s).SetDisplayFormat(u"0.00"_s);
}

QLineEdit *mostrador(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setMaximumWidth(120);
    return e;
}

} // namespace

TfrmEnviarMDFeSEFAZ::TfrmEnviarMDFeSEFAZ(QWidget *parent)
    : TfrmEnviarMDFeSEFAZ(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmEnviarMDFeSEFAZ::TfrmEnviarMDFeSEFAZ(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), disponiveis_(nullptr, db::Dataset::Kind::Client),
      paraGeracao_(nullptr, db::Dataset::Kind::Client)
{
    setObjectName(u"frmEnviarMDFeSEFAZ"_s);
    setWindowTitle(u":: Enviar MDF-e para SEFAZ ::"_s);
    declaraColunas(disponiveis_, u"adospRomDisponiveis"_s);
    declaraColunas(paraGeracao_, u"adospRomGeracao"_s);
    lblGridSup->setText(u"Romaneios disponíveis"_s);
    lblGridInf->setText(u"Romaneios para geração"_s);
    spbBaixo->setToolTip(u"Adicionar NF"_s);
    spbCima->setToolTip(u"Retirar NF"_s);
    spbTdsBaixo->setToolTip(u"Inclui Todos"_s);
    spbTdsCima->setToolTip(u"Retira todos"_s);
    // The template's own period is replaced by the two pickers.
    mskDtIni->hide();
    mskDtFim->hide();
    // These labels are reached by object name, and one that isn't found is skipped.
    for (const char *nome : {"lblDtIni", "lblDtFim"})
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(nome)))
            l->hide();

    auto *topo = new QGridLayout;
    cbxFilial = new QComboBox(this);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(260);
    dtpInicio = new QDateEdit(this);
    dtpInicio->setObjectName(u"dtpInicio"_s);
    dtpFim = new QDateEdit(this);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpInicio, dtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    edtProximoMDFe = mostrador(this, u"edtProximoMDFe"_s);
    edtSerie = mostrador(this, u"edtSerie"_s);
    const QStringList titulos{u"Filial"_s, u"Data Inicial"_s, u"Data Final"_s, u"Próximo MDF-e "_s,
                              u"Série"_s};
    QWidget *const campos[] = {cbxFilial, dtpInicio, dtpFim, edtProximoMDFe, edtSerie};
    // Titles and fields are paired by index, so both lists must keep the same length and order:
    // index 3 puts "Próximo MDF-e " above edtProximoMDFe.
    for (int i = 0; i < titulos.size(); ++i) {
        topo->addWidget(new QLabel(titulos[i], this), 0, i);
        topo->addWidget(campos[i], 1, i);
    }
    // The empty column after the last field takes the spare width, which keeps the five fields
    // together on the left.
    topo->setColumnStretch(titulos.size(), 1);
    auto *principal = qobject_cast<QVBoxLayout *>(layout());
    principal->insertLayout(0, topo);

    auto *rodape = new QHBoxLayout;
    btnEnviar = new QPushButton(u"Enviar MDF-es para SEFAZ"_s, this);
    btnEnviar->setObjectName(u"btnEnviar"_s);
    pgbEnvio = new QProgressBar(this);
    pgbEnvio->setObjectName(u"pgbEnvio"_s);
    pgbEnvio->setValue(0);
    rodape->addWidget(btnEnviar);
    rodape->addWidget(pgbEnvio, 1);
    // Inserting at count() - 1 puts the button and progress bar just before the template's last
    // item; the status bar is then appended below everything.
    principal->insertLayout(principal->count() - 1, rodape);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    stbStatus->setSizeGripEnabled(false);
    principal->addWidget(stbStatus);

    for (QTableView *grade : {dbGridMainSup, dbGridMainInf})
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(btnEnviar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnEnviarClick(); }); });
    connect(cbxFilial, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { carregaContador(); }); });
    setDatasets(&disponiveis_, &paraGeracao_);
}

TfrmEnviarMDFeSEFAZ::~TfrmEnviarMDFeSEFAZ()
{
    // The datasets are members of this class and are destroyed before the base class is, so the
    // template has to let go of them here or it would be left holding pointers to dead objects.
    setDatasets(nullptr, nullptr);
}

void TfrmEnviarMDFeSEFAZ::showEvent(QShowEvent *event)
{
    TfrmTempGridToGrid::showEvent(event);
    // Only the first show fills the form. Hiding and showing it again keeps the branch and dates
    // the user picked.
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmEnviarMDFeSEFAZ::FormShow()
{
    // Without the blocker, clearing and filling the combo would fire currentIndexChanged and read
    // the counter for passing selections. The counter is read once, explicitly, at the end.
    const QSignalBlocker bloqueio(cbxFilial);
    cbxFilial->clear();
    const app::LookupScope escopo = app::lookupScope(db_, empresaAtual(), usuarioAtual().userCode);
    for (const app::LookupItem &item : app::ComboFiliais(db_, escopo, false))
        cbxFilial->addItem(item.text, item.code);
    cbxFilial->setCurrentIndex(cbxFilial->count() > 0 ? 0 : -1);
    // The period starts as today by the database server's date, so a wrong workstation clock
    // doesn't shift it.
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicio->setDate(hoje);
    dtpFim->setDate(hoje);
    carregaContador();
}

int TfrmEnviarMDFeSEFAZ::filialEscolhida() const
{
    // The branch code is the part of the item's text before the first hyphen: "12-Centro" gives
    // 12. An empty combo or a text with no leading number gives 0.
    return cbxFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TfrmEnviarMDFeSEFAZ::carregaContador()
{
    const ContadorMDFe c = LeContadorMDFe(db_, empresaAtual(), filialEscolhida());
    edtProximoMDFe->setText(QString::number(c.proximo));
    edtSerie->setText(c.serie);
}

void TfrmEnviarMDFeSEFAZ::carregaGrade(db::Dataset &grade, int situacao)
{
    // The company, branch and dates are read from the screen at each load, so a period changed
    // after the last search also applies to the reload that follows a move.
    const db::RowSet linhas = ConsultaRomaneiosMDFe(db_, empresaAtual(), filialEscolhida(),
                                                    dtpInicio->date(), dtpFim->date(), situacao);
    // The dataset is created in memory on the first load; later loads only empty it and fill it
    // again. Controls are disabled meanwhile so that the grid doesn't follow each appended row.
    if (!grade.Active())
        grade.CreateDataSet();
    grade.DisableControls();
    grade.EmptyDataSet();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        grade.Append();
        for (int f = 0; f < grade.FieldCount(); ++f) {
            db::Field &campo = grade.Fields(f);
            campo.SetValue(linhas.value(i, campo.FieldName()));
        }
        grade.Post();
    }
    grade.First();
    grade.EnableControls();
}

// Situation 0 selects the loads still on offer and 1 those already chosen. Both are read together
// so that a load that changes sides leaves one grid as it enters the other.
void TfrmEnviarMDFeSEFAZ::recarregaGrades()
{
    carregaGrade(disponiveis_, 0);
    carregaGrade(paraGeracao_, 1);
}

bool TfrmEnviarMDFeSEFAZ::actLocalizarExecute()
{
    recarregaGrades();
    return true;
}

void TfrmEnviarMDFeSEFAZ::MoveRegistros(Movimento movimento)
{
    const int empresa = empresaAtual();
    const auto romaneio = [](db::Dataset &d) { return d.FieldByName(u"ROMID"_s).AsInteger(); };
    switch (movimento) {
    case Movimento::Baixo:
        IncluiRomaneioMDFe(db_, empresa, romaneio(disponiveis_));
        break;
    case Movimento::Cima:
        RetiraRomaneioMDFe(db_, empresa, romaneio(paraGeracao_));
        break;
    case Movimento::TodosBaixo:
        // The rule gets only the load number and the dataset isn't touched until the reload below,
        // so the cursor can walk all the rows while their situation changes in the database.
        for (disponiveis_.First(); !disponiveis_.Eof(); disponiveis_.Next())
            IncluiRomaneioMDFe(db_, empresa, romaneio(disponiveis_));
        break;
    case Movimento::TodosCima:
        for (paraGeracao_.First(); !paraGeracao_.Eof(); paraGeracao_.Next())
            RetiraRomaneioMDFe(db_, empresa, romaneio(paraGeracao_));
        break;
    }
    recarregaGrades();
}

void TfrmEnviarMDFeSEFAZ::btnEnviarClick()
{
    // A grid that was never loaded counts as zero loads, leaving the refusal to
    // VerificaNumeracaoMDFe.
    const int quantos = paraGeracao_.Active() ? paraGeracao_.RecordCount() : 0;
    // The counter is taken from the two read-only fields, so what is checked is what the user
    // sees. Of the two, only the series is handed on to the numbering.
    const ContadorMDFe mostrado{edtProximoMDFe->text().toInt(), edtSerie->text()};
    if (const RecusaFilaMDFe r = VerificaNumeracaoMDFe(quantos, mostrado)) {
        MensagemSistema(r.mensagem, r.erro ? u"E"_s : u"I"_s);
        return;
    }
    QList<RomaneioFilaMDFe> fila;
    // The queue is copied out before numbering starts. Each entry is filled by position: company,
    // MDFE_DIV, load number.
    for (paraGeracao_.First(); !paraGeracao_.Eof(); paraGeracao_.Next())
        fila.append({paraGeracao_.FieldByName(u"COD_EMP"_s).AsInteger(),
                     paraGeracao_.FieldByName(u"MDFE_DIV"_s).AsInteger(),
                     paraGeracao_.FieldByName(u"ROMID"_s).AsInteger()});
    stbStatus->showMessage(u"Enviando MDF-es, aguarde..."_s);
    // The bar's scale is the number of loads and the callback sets the count done: with 4 loads, a
    // callback of 1 shows 25%.
    pgbEnvio->setMaximum(quantos);
    pgbEnvio->setValue(0);
    try {
        NumeraRomaneiosMDFe(db_, empresaAtual(), filialEscolhida(), mostrado.serie, fila,
                            usuarioAtual().name,
                            [this](int feitos) { pgbEnvio->setValue(feitos); });
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // The numbering changed both the loads and the counter, so both are read again before the user
    // can send another batch.
    recarregaGrades();
    carregaContador();
    stbStatus->showMessage(u"Concluído!"_s);
    // Nothing reaches the authority here yet: the MDF-e services send what is pending.
    MensagemSistema(u"MDFes enviados com sucesso ao SEFAZ!"_s, u"I"_s);
}

} // namespace tarvo::logistics
