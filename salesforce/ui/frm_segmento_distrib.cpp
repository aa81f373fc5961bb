/*
 * Maintains the rows that tie a segment to an XML dataset, on top of the inherited search, edit
 * and save cycle. The binder carries values between the dataset and the detail controls, and each
 * key is shown by two combos, one by number and one by name. FormShow fills the combos before the
 * binder loads, because a combo can select a key only once its items exist. Saving and deleting go
 * through functions that take the connection, after which the template finishes the operation and
 * the side tree is rebuilt. The two lookup groups follow browseMode(), so each action that may
 * change the mode calls ajustaGrupos() afterwards.
 */
#include "salesforce/ui/frm_segmento_distrib.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "salesforce/pdas_config.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QComboBox *lista(QWidget *pai, const char *nome, int largura)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    return c;
}

// The lookup list's rows as items whose data is the key, shown by key or by name.
void preenche(QComboBox *porId, QComboBox *porNome, db::Dataset &d, const QString &chave)
{
    // Both combos are emptied first, so a later refill does not append the same rows again. They
    // are then filled in one pass: a row with key 7 and name "ABC " becomes "7" in one and "ABC"
    // in the other, both with data 7.
    porId->clear();
    porNome->clear();
    for (d.First(); !d.Eof(); d.Next()) {
        const int id = d.FieldByName(chave).AsInteger();
        porId->addItem(QString::number(id), id);
        porNome->addItem(d.FieldByName(u"NOME"_s).AsString().trimmed(), id);
    }
}

} // namespace

// A caller may pass its own data object, which this form then uses without owning; with nullptr
// the form creates one and keeps it in proprios_. The header must keep proprios_ declared before
// dados_, since members are initialised in declaration order and dados_ reads proprios_.get().
TfrmSegmentoDistrib::TfrmSegmentoDistrib(DadosSegmentacao *dados, QWidget *parent)
    : TfrmCadastroAfv(parent),
      proprios_(dados ? nullptr
                      : std::make_unique<DadosSegmentacao>(
                            db::TRyApplicationContext::ADOConnection())),
      dados_(dados ? dados : proprios_.get())
{
    setObjectName(u"TfrmSegmentoDistrib"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuSegmentacao, kItemSegmentosDistrib);
    setDataset(&dados_->adodtsAFVC_SegmentosDistrib);
    montaOpcoes({u"ID Seg. Distribuição"_s, u"Segmento"_s, u"DataSet XML"_s}, {1}, false);
    montaDetalhe();
    montaArvoreAoLado();
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { ajustaGrupos(); });
    // Points the inherited actions at this form's handlers, which wrap the template's steps with
    // the reserved-segment check, the group locking and the tree refresh.
    rebindAction(actNovo, &TfrmSegmentoDistrib::actNovoExecute);
    rebindAction(actAlterar, &TfrmSegmentoDistrib::actAlterarExecute);
    rebindAction(actSalvar, &TfrmSegmentoDistrib::actSalvarExecute);
    rebindAction(actCancelar, &TfrmSegmentoDistrib::actCancelarExecute);
    rebindAction(actExcluir, &TfrmSegmentoDistrib::actExcluirExecute);
}

TfrmSegmentoDistrib::~TfrmSegmentoDistrib()
{
    // Detaches the dataset while it still exists: proprios_ is destroyed after this body but
    // before the base class destructor runs, which would otherwise be left holding a dead dataset.
    setDataset(nullptr);
}

QString TfrmSegmentoDistrib::Caption()
{
    return u":: Segmentos de Distribuição ::"_s;
}

void TfrmSegmentoDistrib::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    // Builds the fields that are for display: read-only and out of the focus chain, so tabbing
    // goes on to the lookups.
    auto leitura = [this](const char *nome) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMaximumWidth(160);
        return e;
    };
    dbeID = leitura("dbeID");
    dbeDtCriacao = leitura("dbeDtCriacao");
    dbeDtAlteracao = leitura("dbeDtAlteracao");
    form->addRow(u"ID Segmento Distrib."_s, dbeID);
    form->addRow(u"Data Criação"_s, dbeDtCriacao);
    form->addRow(u"Data Alteração"_s, dbeDtAlteracao);
    layout->addLayout(form);
    // The combo pointers come in by reference, so the call assigns the form's own members while it
    // builds the box around them.
    auto grupo = [this, layout](const QString &titulo, const char *nome, QComboBox *&porId,
                                QComboBox *&porNome, const char *id, const char *nomeLista) {
        auto *g = new QGroupBox(titulo, tbsDetalhe);
        g->setObjectName(QString::fromLatin1(nome));
        auto *l = new QHBoxLayout(g);
        porId = lista(g, id, 70);
        porNome = lista(g, nomeLista, 260);
        l->addWidget(porId);
        l->addWidget(porNome, 1);
        layout->addWidget(g);
        return g;
    };
    grbSegmento = grupo(u"Segmento"_s, "grbSegmento", lckIdSegmento, lckNomeSegmento,
                        "lckIdSegmento", "lckNomeSegmento");
    grbDataSet = grupo(u"DataSet XML"_s, "grbDataSet", lckIdDataSet, lckNomeDataSet,
                       "lckIdDataSet", "lckNomeDataSet");
    layout->addStretch(1);

    // Must come after the controls are created, since the binder receives their pointers.
    binder_ = new ui::DatasetEditorBinder(dados_->adodtsAFVC_SegmentosDistrib, this);
    binder_->bindDisplay(dbeID, u"ID_SEGDISTR"_s);
    binder_->bindDisplay(dbeDtCriacao, u"DT_CRIACAO"_s);
    binder_->bindDisplay(dbeDtAlteracao, u"DT_ALTERACAO"_s);
    // Each pair is bound to one field, so choosing by number or by name edits the same key. The
    // reload connected below then brings the other combo of the pair into line.
    binder_->bindCombo(lckIdSegmento, u"ID_SEGMENTO"_s);
    binder_->bindCombo(lckNomeSegmento, u"ID_SEGMENTO"_s);
    binder_->bindCombo(lckIdDataSet, u"ID_DATASETXML"_s);
    binder_->bindCombo(lckNomeDataSet, u"ID_DATASETXML"_s);
    // The pair of lookups shows the one key.
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this] { binder_->load(); });
}

void TfrmSegmentoDistrib::montaArvoreAoLado()
{
    trvSegmentos = new QTreeWidget(this);
    trvSegmentos->setObjectName(u"trvSegmentos"_s);
    trvSegmentos->setHeaderHidden(true);
    trvSegmentos->setSelectionMode(QAbstractItemView::SingleSelection);
    trvSegmentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // As wide as its names ask, so that the window stays beside the main tree.
    trvSegmentos->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    trvSegmentos->setMinimumWidth(160);
    auto *box = qobject_cast<QBoxLayout *>(layout());
    auto *lado = new QSplitter(Qt::Horizontal, this);
    lado->setObjectName(u"splArvore"_s);
    lado->setChildrenCollapsible(false);
    // The splitter is inserted at the page control's index while that control is still in the
    // layout. The addWidget below reparents it into the splitter, which takes it out of the
    // layout, so asking for the index afterwards would find nothing.
    if (box)
        box->insertWidget(box->indexOf(pgcPrincipal), lado, 1);
    lado->addWidget(pgcPrincipal);
    lado->addWidget(trvSegmentos);
    // Extra width is shared three to one in favour of the pages.
    lado->setStretchFactor(0, 3);
    lado->setStretchFactor(1, 1);
}

void TfrmSegmentoDistrib::preencheListas()
{
    // The lookup datasets are reopened first, so segments and XML datasets registered since the
    // last fill can be offered.
    dados_->ReabreListas();
    preenche(lckIdSegmento, lckNomeSegmento, dados_->adodtslckSegmentos, u"ID_SEGMENTO"_s);
    preenche(lckIdDataSet, lckNomeDataSet, dados_->adodtslckDataSetXML, u"ID_DATASETXML"_s);
}

void TfrmSegmentoDistrib::MontaArvore()
{
    trvSegmentos->clear();
    const QIcon pasta = style()->standardIcon(QStyle::SP_DirIcon);
    // The query gets the connection alone, so the search applied to the grid does not narrow the
    // tree. Each segment becomes a root with its dataset names below it; the items belong to the
    // tree and are freed by clear().
    for (const SegmentoComDatasets &s : ArvoreSegmentosDistrib(conexao())) {
        auto *raiz = new QTreeWidgetItem(trvSegmentos, QStringList{s.segmento});
        raiz->setIcon(0, pasta);
        for (const QString &d : s.datasets)
            new QTreeWidgetItem(raiz, QStringList{d});
    }
    trvSegmentos->expandAll();
}

void TfrmSegmentoDistrib::FormShow()
{
    // The lists come before the base call and the binder's load, so that the current record's keys
    // find their items in the combos.
    preencheListas();
    TfrmCadastroAfv::FormShow();
    binder_->load();
    MontaArvore();
    ajustaGrupos();
}

void TfrmSegmentoDistrib::ajustaGrupos()
{
    // The whole box is disabled while browsing, which blocks both combos of the pair at once.
    for (QGroupBox *g : {grbSegmento, grbDataSet})
        g->setEnabled(!browseMode());
}

QWidget *TfrmSegmentoDistrib::controlForField(const QString &fieldName) const
{
    // Each key answers with its name combo, the wider of the pair; other fields have no control
    // here and give nullptr.
    if (fieldName == u"ID_DATASETXML"_s)
        return lckNomeDataSet;
    return fieldName == u"ID_SEGMENTO"_s ? lckNomeSegmento : nullptr;
}

void TfrmSegmentoDistrib::pesquisaCom(const Pesquisa &p)
{
    dados_->PesquisaSegmentosDistrib(p);
}

// Returns true when the current row may not be changed or deleted, after showing the reason. A
// closed or empty dataset, or a form already editing, gives false without a message, because there
// is no browsed row to judge.
bool TfrmSegmentoDistrib::recusaReservado(bool exclusao)
{
    db::Dataset &d = dados_->adodtsAFVC_SegmentosDistrib;
    if (!d.Active() || d.IsEmpty() || !browseMode())
        return false;
    const int id = d.FieldByName(u"ID_SEGMENTO"_s).AsInteger();
    const QString nome = d.FieldByName(u"SEG_NOME"_s).AsString();
    // Number and name are both passed because the reserved segments include some known by number
    // and others by name. The flag picks the rule, and with it the message, for deleting or for
    // altering.
    const auto recusa = exclusao ? RecusaExclusaoSegmentoDistrib(id, nome)
                                 : RecusaAlteracaoSegmentoDistrib(id, nome);
    if (recusa)
        MensagemSistema(*recusa, u"I"_s);
    return recusa.has_value();
}

void TfrmSegmentoDistrib::actNovoExecute()
{
    // The template starts the new record first; the binder then loads it, so the controls stop
    // showing the row that was being browsed.
    ui::TfrmTempManut::actNovoExecute();
    binder_->load();
    ajustaGrupos();
}

void TfrmSegmentoDistrib::actAlterarExecute()
{
    // Checked before the template enters edit mode, so a refused row stays in browse with its
    // lookups locked.
    if (recusaReservado(false))
        return;
    ui::TfrmTempManut::actAlterarExecute();
    ajustaGrupos();
}

void TfrmSegmentoDistrib::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    ajustaGrupos();
}

void TfrmSegmentoDistrib::actSalvarExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_SegmentosDistrib;
    // Both the form and the dataset must be in an edit; otherwise there are no pending values to
    // store.
    if (browseMode() || d.State() == db::DatasetState::Browse)
        return;
    RegistroSegmentoDistrib r;
    // Zero marks a new link. An insert sends 0, while an edit of row 12 sends 12; the stored key
    // comes back in g.id either way.
    r.ID_SEGDISTR =
        d.State() == db::DatasetState::Insert ? 0 : d.FieldByName(u"ID_SEGDISTR"_s).AsInteger();
    r.ID_SEGMENTO = d.FieldByName(u"ID_SEGMENTO"_s).AsInteger();
    r.ID_DATASETXML = d.FieldByName(u"ID_DATASETXML"_s).AsInteger();
    const ResultadoCadastro g = GravaSegmentoDistrib(conexao(), r);
    // A refusal returns before the closing steps, so the edit stays open with the user's choices
    // in place.
    if (g.recusa) {
        mostraRecusa(*g.recusa);
        return;
    }
    // Closes the edit on the saved key first, because ajustaGrupos() reads the resulting mode and
    // the tree reads the saved rows.
    concluiGravacao(u"ID_SEGDISTR"_s, g.id);
    ajustaGrupos();
    MontaArvore();
}

void TfrmSegmentoDistrib::actExcluirExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_SegmentosDistrib;
    // The reserved check stands last: it reads the current row and may show a message, so it runs
    // only after the mode and the dataset have been tested.
    if (!browseMode() || !d.Active() || d.IsEmpty() || recusaReservado(true))
        return;
    // The key is taken before the confirmation, so the row deleted is the one that was current
    // when the user asked.
    const int id = d.FieldByName(u"ID_SEGDISTR"_s).AsInteger();
    if (!confirmaExclusao())
        return;
    ExcluiSegmentoDistrib(conexao(), id);
    concluiExclusao();
    MontaArvore();
}

} // namespace tarvo::salesforce
