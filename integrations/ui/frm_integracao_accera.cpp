/*
 * Builds the Accera export window and, on Exportar, turns its widgets into one GeracaoAccera
 * request. The constructor fills the lists and reads the Accera parameters; actExportarExecute()
 * then checks the choices one at a time and leaves through recusa() at the first that fails. Rows
 * are read before the save dialog opens, so a read that does not finish never asks for a file
 * name. stbPainel0 carries the progress text, which each way out of the export clears.
 */
#include "integrations/ui/frm_integracao_accera.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// The group takes over the content as its child, so the combos built on body() move into it; the
// trailing stretch keeps them at the left.
QGroupBox *grupo(QWidget *pai, const QString &titulo, QWidget *conteudo)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    conteudo->setParent(g);
    l->addWidget(conteudo);
    l->addStretch();
    return g;
}

// A QDateEdit always holds a date, here today at first, so the export reads both boxes without
// testing for an empty one.
QDateEdit *campoData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

// param_ is const and read once here, so parameters changed afterwards reach the export only
// through a newly opened window.
TfrmIntegracaoAccera::TfrmIntegracaoAccera(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), param_(LeParametrosAccera(db, db::currentCompany()))
{
    setObjectName(u"TfrmIntegracaoAccera"_s);
    setWindowTitle(Caption());
    actExportar = new QAction(u"Exportar"_s, this);
    actExportar->setObjectName(u"actExportar"_s);
    actExportar->setShortcut(QKeySequence(u"Ctrl+G"_s));
    actExportar->setToolTip(u"Gerar Arquivo de Exportação"_s);
    tlbButton->addAction(actExportar);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximumWidth(160);
    tlbButton->addWidget(ProgressBar1);
    connect(actExportar, &QAction::triggered, this, [this] { actExportarExecute(); });

    auto *layout = new QVBoxLayout(body());
    cxckhbxFilial = new TRyCheckCombo(body());
    cxckhbxFilial->setObjectName(u"cxckhbxFilial"_s);
    // actExportarExecute() hands this joined text to MontaFiltroFiliais, so the delimiter is part
    // of what that call has to split.
    cxckhbxFilial->setDelimiter(u","_s);
    cxckhbxFilial->setMinimumContentsLength(34);
    cbbTipoExp = new QComboBox(body());
    cbbTipoExp->setObjectName(u"cbbTipoExp"_s);
    // The position in this list is cast to TipoArquivoAccera at export, so the order must match
    // the enum: "Estoque" is index 2.
    cbbTipoExp->addItems({u"Produtos"_s, u"Centro de Distribuição"_s, u"Estoque"_s, u"Vendas"_s,
                          u"Clientes"_s});
    cbFabric = new QComboBox(body());
    cbFabric->setObjectName(u"cbFabric"_s);
    cbFabric->setMinimumContentsLength(34);
    layout->addWidget(grupo(body(), u"Filial"_s, cxckhbxFilial));
    layout->addWidget(grupo(body(), u"Tipo Exportação"_s, cbbTipoExp));
    layout->addWidget(grupo(body(), u"Fabricante"_s, cbFabric));
    auto *datas = new QGroupBox(u"Data de geração"_s, body());
    datas->setObjectName(u"gbDatas"_s);
    auto *p = new QHBoxLayout(datas);
    dtpIni = campoData(datas, "dtpIni");
    dtpFim = campoData(datas, "dtpFim");
    p->addWidget(new QLabel(u"Data Inicial"_s, datas));
    p->addWidget(dtpIni);
    p->addWidget(new QLabel(u"Data Final"_s, datas));
    p->addWidget(dtpFim);
    p->addStretch();
    layout->addWidget(datas);
    layout->addStretch();

    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheCheckComboFiliais(db_, app::lookupScope(db_, empresa, user.userCode), false, true,
                              cxckhbxFilial);
    if (cxckhbxFilial->itemCount() > 0)
        cxckhbxFilial->setChecked(0, true);
    cbFabric->addItems(FabricantesAccera(db_, empresa));
    // With no manufacturer the index stays at -1 and the text is empty, which the export refuses
    // when it parses the code.
    cbFabric->setCurrentIndex(cbFabric->count() > 0 ? 0 : -1);
    cbbTipoExp->setCurrentIndex(0);
    resize(480, 360);
}

QString TfrmIntegracaoAccera::Caption()
{
    return u":: Integração Accera ::"_s;
}

// Shows why the export stopped and takes down "Aguarde..."; foco is null when no widget of the
// window should get the focus.
void TfrmIntegracaoAccera::recusa(const QString &mensagem, QWidget *foco)
{
    MensagemSistema(mensagem, u"I"_s);
    if (foco)
        foco->setFocus();
    stbPainel0->clear();
}

void TfrmIntegracaoAccera::actExportarExecute()
{
    ProgressBar1->setValue(0);
    stbPainel0->setText(u"Aguarde..."_s);
    GeracaoAccera g;
    g.empresa = db::currentCompany();
    for (const QVariant &v : app::MontaFiltroFiliais(cxckhbxFilial->text()).values)
        g.filiais << v.toInt();
    if (g.filiais.isEmpty())
        return recusa(u"Selecione pelo menos uma Filial!"_s, cxckhbxFilial);
    bool comFabricante = false;
    // The code is the text before the first "-": "12 - ABC" gives "12 ", trimmed and read as 12.
    // An empty combo leaves comFabricante false.
    g.fabricante = cbFabric->currentText().section(u'-', 0, 0).trimmed().toInt(&comFabricante);
    if (!comFabricante)
        return recusa(u"Fabricante não posicionado (em seu cadastro deve estar habilitado para"
                      " integração ACCERA)."_s,
                      cbFabric);
    if (cbbTipoExp->currentIndex() < 0)
        return recusa(u"Selecione o Tipo de Exportação"_s, cbbTipoExp);
    g.tipo = static_cast<TipoArquivoAccera>(cbbTipoExp->currentIndex());
    // Checked for Vendas alone, against the parameters read at opening; the message sends the user
    // to another screen, so no widget is focused.
    if (g.tipo == TipoArquivoAccera::Vendas && param_.semTiposMovto())
        return recusa(u"Vincule ao menos um Tipo de Movimento aos parâmetros Accera para gerar o"
                      " arquivo! Caminho: Comercial - Vendas - Integração FV - Accera -"
                      " Parâmetros"_s,
                      nullptr);
    g.inicio = dtpIni->date();
    g.fim = dtpFim->date();
    g.hoje = QDate::currentDate();
    LinhasAccera linhas;
    const jobs::JobOutcome lidas = LeLinhasAccera(db_, param_, g, linhas);
    if (!lidas.concluido()) {
        // An outcome neither finished nor failed ends silently. The no-data notice is told from
        // other failures by its exact text, so rewording it where it is raised would show it here
        // as an error.
        if (lidas.falhou())
            MensagemSistema(lidas.mensagem,
                            lidas.mensagem == u"Não há dados para geração!" ? u"I"_s : u"E"_s);
        stbPainel0->clear();
        return;
    }
    stbPainel0->setText(u"Exportando..."_s);
    const QString caminho = ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                                                .titulo = u"Salvar Arquivo"_s,
                                                .inicio = NomeArquivoAccera(g.tipo, g.hoje),
                                                .filtro = u"Arquivos texto (*.TXT)"_s,
                                                .sufixoPadrao = u"TXT"_s});
    if (caminho.isEmpty()) {
        stbPainel0->clear();
        return;
    }
    const jobs::JobOutcome fim = GravaArquivoAccera(db_, g, linhas, caminho);
    ProgressBar1->setValue(0);
    stbPainel0->clear();
    if (fim.falhou())
        MensagemSistema(fim.mensagem, u"E"_s);
    else if (fim.concluido())
        MensagemSistema(u"Arquivo Gerado com sucesso!"_s, u"I"_s);
}

} // namespace tarvo::integrations
