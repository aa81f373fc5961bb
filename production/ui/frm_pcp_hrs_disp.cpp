/*
 * Runs two maintenance windows, one for the hours available at a work post and one for its direct
 * labour. Each constructor builds the detail tab, binds its editors to dados_ through binder_ and
 * then opens the list, so list and editors share one dataset. Editing touches the dataset's
 * current row; saving copies its fields into a plain struct, hands that to the rules function,
 * then cancels the edit and reopens the list to show what was stored. In the hours window the
 * parameter combo depends on the branch combo, and carregando_ silences their change handlers
 * while code, not the user, moves them.
 */
#include "production/ui/frm_pcp_hrs_disp.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "production/horas_mao_obra.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QToolButton *botaoPostoPcp(QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(u"btnPesqPT"_s);
    b->setText(u"..."_s);
    return b;
}

// The post search placed at the top, 10 px from the left; the chosen row or empty.
QVariantMap escolhePostoPcp(db::Database &db, QWidget *pai)
{
    TfrmPCPPesqPT busca(db, pai);
    busca.move(10, 0);
    busca.exec();
    return busca.Escolhido();
}

// Reuses one dataset for every search: it is closed first, then given the new SQL and parameters.
// The titles go through FieldByName, so each one must name a column of the query, while a hidden
// column may be absent because FindField's null is tested.
void abreListaPcp(db::Dataset &d, const ConsultaPcp &c,
                  std::initializer_list<std::pair<const char16_t *, const char16_t *>> titulos,
                  std::initializer_list<const char16_t *> ocultos)
{
    d.Close();
    d.setSql(c.sql);
    d.setParams(c.params);
    try {
        d.Open();
    } catch (const std::exception &e) {
        // A failed query is reported and ends here, since the field calls below need an open
        // result.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    for (const auto &[campo, titulo] : titulos)
        d.FieldByName(QString::fromUtf16(campo)).SetDisplayLabel(QString::fromUtf16(titulo));
    for (const char16_t *oculto : ocultos)
        if (db::Field *f = d.FindField(QString::fromUtf16(oculto)))
            f->SetVisible(false);
}

} // namespace

// montaDetalhe must come before abreLista, which loads the row it opens into the bound editors and
// refills the parameter combo. Both come after setDataset, so the template already knows dados_
// when the first list opens.
TfrmPCPHrsDisp::TfrmPCPHrsDisp(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPHrsDisp"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 3);
    setDataset(&dados_);
    rdbOpc1->setText(u"Posto de Trabalho"_s);
    rdbOpc2->hide();
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { abreLista(true); });
    montaDetalhe();
    abreLista(true);
    rebindAction(actNovo, &TfrmPCPHrsDisp::actNovoExecute);
    rebindAction(actSalvar, &TfrmPCPHrsDisp::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPCPHrsDisp::actExcluirExecute);
    actImprimir = AcaoImprimirPcp(this, [this] { actImprimirExecute(); });
}

TfrmPCPHrsDisp::~TfrmPCPHrsDisp()
{
    // dados_ is a member, so it is destroyed before the template base class; detaching it here
    // keeps the base from holding a pointer to a dataset that is gone.
    setDataset(nullptr);
}

QString TfrmPCPHrsDisp::Caption()
{
    return u":: PCP - Horas Disponíveis X Posto Trabalho ::"_s;
}

void TfrmPCPHrsDisp::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    dblcbParam = new QComboBox(tbsDetalhe);
    dblcbParam->setObjectName(u"dblcbParam"_s);
    dbeDtIni = CampoPcp(tbsDetalhe, u"dbeDtIni"_s, true);
    dbeDtFim = CampoPcp(tbsDetalhe, u"dbeDtFim"_s, true);
    dbeCodPosto = CampoPcp(tbsDetalhe, u"dbeCodPosto"_s, true);
    dbeCodPosto->setMaximumWidth(90);
    btnPesqPT = botaoPostoPcp(tbsDetalhe);
    dbeDescPosto = CampoPcp(tbsDetalhe, u"dbeDescPosto"_s, true);
    dbeQtdHrs = CampoPcp(tbsDetalhe, u"dbeQtdHrs"_s);
    dbeQtdHrs->setMaximumWidth(120);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 0, 0);
    l->addWidget(dblcbFilial, 0, 1, 1, 3);
    l->addWidget(new QLabel(u"Parâmetro da Produção"_s, tbsDetalhe), 1, 0);
    l->addWidget(dblcbParam, 1, 1, 1, 3);
    l->addWidget(new QLabel(u"Período do Plano"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbeDtIni, 2, 1);
    l->addWidget(new QLabel(u"à"_s, tbsDetalhe), 2, 2, Qt::AlignCenter);
    l->addWidget(dbeDtFim, 2, 3);
    l->addWidget(new QLabel(u"Cód.Posto"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbeCodPosto, 3, 1);
    l->addWidget(btnPesqPT, 3, 2);
    l->addWidget(dbeDescPosto, 3, 3, 1, 2);
    l->addWidget(new QLabel(u"Qtd.Horas"_s, tbsDetalhe), 4, 0);
    l->addWidget(dbeQtdHrs, 4, 1);
    l->setRowStretch(5, 1);
    l->setColumnStretch(4, 1);
    // The binder gets its bindings before the two combo handlers below are connected. The period
    // and the post are bound for display: their values come from escolheParametro and UsaPosto,
    // not from typing.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindCombo(dblcbFilial, u"COD_DIV"_s);
    binder_->bindCombo(dblcbParam, u"COD_PARAM"_s);
    binder_->bindDisplay(dbeDtIni, u"DT_INI"_s);
    binder_->bindDisplay(dbeDtFim, u"DT_FIM"_s);
    binder_->bindDisplay(dbeCodPosto, u"COD_POSTO"_s);
    binder_->bindDisplay(dbeDescPosto, u"DESCRICAO_PT"_s);
    binder_->bindNumber(dbeQtdHrs, u"QTD_HRS"_s, 3);
    connect(btnPesqPT, &QToolButton::clicked, this, [this] { actPesqPTExecute(); });
    // currentIndexChanged also fires when code moves the combo, hence the carregando_ test. On a
    // real change during an edit the row takes the new branch and loses its parameter, which
    // belonged to the old one; when just browsing, the row is untouched and the parameter list is
    // simply refilled.
    connect(dblcbFilial, &QComboBox::currentIndexChanged, this, [this] {
        if (carregando_)
            return;
        if (binder_->editing()) {
            dados_.FieldByName(u"COD_DIV"_s).SetValue(dblcbFilial->currentData());
            dados_.FieldByName(u"COD_PARAM"_s).Clear();
        }
        CarregaParametrosProducao();
    });
    connect(dblcbParam, &QComboBox::currentIndexChanged, this, [this] { escolheParametro(); });
}

// Refills the parameter combo for the branch shown and reselects the row's own COD_PARAM. The
// branch combo must therefore already be in place when this is called. With no row, or a row
// without a parameter, nothing is selected.
void TfrmPCPHrsDisp::CarregaParametrosProducao()
{
    db::Database &db = *dados_.database();
    const int filial = dblcbFilial->currentData().toInt();
    // Clearing the combo and adding its first item both change the current index. Without the
    // flag, escolheParametro would take that first item as a choice and write it, with its period,
    // into a row being edited.
    carregando_ = true;
    const QVariant atual = dados_.Active() && !dados_.IsEmpty()
                               ? dados_.FieldByName(u"COD_PARAM"_s).Value()
                               : QVariant();
    dblcbParam->clear();
    QSqlQuery q;
    // The date comes from the database server, so a workstation with a wrong clock still lists the
    // same parameters as the others.
    const ConsultaPcp c = ParametrosAtuaisDaFilial(db::currentCompany(), filial, db.serverDateTime().date());
    q = db.exec(c.sql, c.params);
    while (q.next())
        dblcbParam->addItem(u"%1 - %2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString()),
                            q.value(0));
    // findData gives -1 for a parameter that is not among those listed, so such a row shows a
    // blank combo. For example, with parameters 4 and 7 listed, a row holding 7 lands on index 1
    // and a row holding 2 on -1.
    dblcbParam->setCurrentIndex(atual.isNull() ? -1 : dblcbParam->findData(atual));
    carregando_ = false;
}

// Copies the chosen parameter and its planned period into the row. It acts on a user's choice
// during an edit; the index is -1 when the combo is blank, and then there is nothing to copy.
void TfrmPCPHrsDisp::escolheParametro()
{
    if (carregando_ || !binder_->editing() || dblcbParam->currentIndex() < 0)
        return;
    db::Database &db = *dados_.database();
    QSqlQuery q = db.exec(u"SELECT DT_PLANO_INI, DT_PLANO_FIM FROM PCP_PARAM WHERE COD_EMP = ?"
                          " AND COD_PARAM = ?"_s,
                          {db::currentCompany(), dblcbParam->currentData()});
    // The period is read before any field is set, so a parameter that is not found leaves the
    // row's code and dates as they were.
    if (!q.next())
        return;
    dados_.FieldByName(u"COD_PARAM"_s).SetValue(dblcbParam->currentData());
    dados_.FieldByName(u"DT_INI"_s).SetValue(q.value(0));
    dados_.FieldByName(u"DT_FIM"_s).SetValue(q.value(1));
    // The binder is not reloaded here, so the two date boxes are written by hand to match the
    // fields.
    dbeDtIni->setText(q.value(0).toDate().toString(u"dd/MM/yyyy"_s));
    dbeDtFim->setText(q.value(1).toDate().toString(u"dd/MM/yyyy"_s));
}

void TfrmPCPHrsDisp::abreLista(bool todos)
{
    abreListaPcp(dados_,
                 ConsultaHorasDisponiveis(db::currentCompany(), edtTxtPesquisa->text(),
                                          ckbPorSemelhanca->isChecked(),
                                          todos || edtTxtPesquisa->text().isEmpty()),
                 {{u"FILIAL", u"Filial"},
                  {u"PARAM_PRODUCAO", u"Parâmetro da Produção"},
                  {u"COD_POSTO", u"Cód.Posto"},
                  {u"DESCRICAO_PT", u"Posto de Trabalho"},
                  {u"QTD_HRS", u"Qtd.Horas"},
                  {u"DT_INI", u"Dt. Inicial"},
                  {u"DT_FIM", u"Dt. Final"},
                  {u"USUARIO_CAD", u"Usuário Cad."},
                  {u"DT_HR_CAD", u"Dt./Hr Cad."},
                  {u"USUARIO_ALT", u"Usuário Alt."},
                  {u"DT_HR_ALT", u"Dt./Hr Alt."}},
                 {u"COD_EMP", u"COD_DIV", u"COD_PARAM", u"COD_HRS_DISP"});
    if (db::Field *h = dados_.FindField(u"QTD_HRS"_s))
        h->SetDisplayFormat(u"#,##0.000"_s);
    if (binder_) {
        // Loading may move the branch combo, and its handler would then run in the middle of the
        // load. The flag holds it back, and the parameters are filled once afterwards, when the
        // branch is settled.
        carregando_ = true;
        binder_->load();
        carregando_ = false;
        CarregaParametrosProducao();
    }
}

void TfrmPCPHrsDisp::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmPCPHrsDisp::FormShow()
{
    ui::TfrmTempManut::FormShow();
    // The combo is filled before the load, so that the row's parameter has an item to be matched
    // with.
    CarregaParametrosProducao();
    binder_->load();
}

// Starts a new row once the rules allow it, with the branch last shown, today as a provisional
// period and the default hours of HorasDisponiveis. Choosing a parameter later replaces both
// dates.
void TfrmPCPHrsDisp::actNovoExecute()
{
    db::Database &db = *dados_.database();
    if (const QString recusa = RecusaNovoHorasDisponiveis(db, db::currentCompany());
        !recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    // Read before the template starts the insert, as the editors may change with the new row. With
    // no branch selected, the first one in the combo is taken.
    const QVariant filial = dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                                 : dblcbFilial->itemData(0);
    ui::TfrmTempManut::actNovoExecute();
    // The template can return without having started an insert; writing the defaults then would
    // hit a dataset that is not in insert state.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    const HorasDisponiveis novo;
    const QDateTime hoje(db.serverDateTime().date(), QTime(0, 0));
    dados_.FieldByName(u"COD_DIV"_s).SetValue(filial);
    dados_.FieldByName(u"DT_INI"_s).SetValue(hoje);
    dados_.FieldByName(u"DT_FIM"_s).SetValue(hoje);
    dados_.FieldByName(u"QTD_HRS"_s).SetValue(novo.qtdHrs);
    // The branch is already in the row, so the handler must not run for this move: it would write
    // COD_DIV again and clear COD_PARAM. The parameter list is filled explicitly just after.
    carregando_ = true;
    binder_->load();
    carregando_ = false;
    CarregaParametrosProducao();
    dblcbFilial->setFocus();
}

// Serves the search button and also actSalvarExecute, when a save is refused for its post. A
// search closed without a choice leaves the row's post alone.
void TfrmPCPHrsDisp::actPesqPTExecute()
{
    if (!binder_->editing())
        return;
    const QVariantMap p = escolhePostoPcp(*dados_.database(), this);
    if (p.isEmpty()) {
        dbeCodPosto->setFocus();
        return;
    }
    UsaPosto(p.value(u"COD_POSTO"_s).toInt(), p.value(u"DESCRICAO"_s).toString());
}

// Sets fields and boxes together, because the binder is not reloaded. Saving uses COD_POSTO; the
// description is there for display.
void TfrmPCPHrsDisp::UsaPosto(int codPosto, const QString &descricao)
{
    dados_.FieldByName(u"COD_POSTO"_s).SetValue(codPosto);
    dados_.FieldByName(u"DESCRICAO_PT"_s).SetValue(descricao);
    dbeCodPosto->setText(QString::number(codPosto));
    dbeDescPosto->setText(descricao);
    dbeQtdHrs->setFocus();
}

// The dataset's row is never posted from here: the rules function does the writing, and the
// dataset merely supplies the values. A refusal or an exception returns with the edit still open,
// so what was typed can be corrected and saved again.
void TfrmPCPHrsDisp::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    HorasDisponiveis h;
    // Code 0 tells the rules function that the record is new; an edited row passes its own code.
    h.codHrsDisp = estado == db::DatasetState::Insert
                       ? 0
                       : dados_.FieldByName(u"COD_HRS_DISP"_s).AsInteger();
    h.filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    h.codParam = dados_.FieldByName(u"COD_PARAM"_s).AsInteger();
    h.codPosto = dados_.FieldByName(u"COD_POSTO"_s).AsInteger();
    h.qtdHrs = dados_.FieldByName(u"QTD_HRS"_s).AsFloat();
    h.dtIni = dados_.FieldByName(u"DT_INI"_s).Value().toDate();
    h.dtFim = dados_.FieldByName(u"DT_FIM"_s).Value().toDate();
    RecusaPcp r;
    try {
        r = GravaHorasDisponiveis(*dados_.database(), h, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        // The post cannot be typed, so a refusal about it reopens the search instead of moving the
        // focus. Branch and parameter refusals go to their combos, and whatever else is refused
        // goes to the hours.
        if (r.campo == u"COD_POSTO"_s)
            actPesqPTExecute();
        else
            (r.campo == u"COD_DIV"_s   ? static_cast<QWidget *>(dblcbFilial)
             : r.campo == u"COD_PARAM"_s ? static_cast<QWidget *>(dblcbParam)
                                        : dbeQtdHrs)
                ->setFocus();
        return;
    }
    // The record is already stored, so the pending edit is dropped rather than posted, which would
    // write it a second time. The full list is then reopened, as a filtered one might lack the
    // saved row.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(true);
    // Reopening loses the position, so the row is found again by its code and the editors are
    // loaded from it.
    dados_.Locate(u"COD_HRS_DISP"_s, h.codHrsDisp);
    binder_->load();
}

void TfrmPCPHrsDisp::actExcluirExecute()
{
    // A false result means that nothing was deleted, so the list and its position are kept.
    if (!ExcluiRegistroPcp(dados_, u"COD_HRS_DISP"_s, ExcluiHorasDisponiveis))
        return;
    setStatus(u"Excluido"_s);
    abreLista(true);
}

void TfrmPCPHrsDisp::actImprimirExecute()
{
    ImprimeListaPcp(dados_, ImprimeHorasDisponiveis, Caption(), this);
}

// Follows the same order as the hours window: dataset, detail tab, list. The second option makes
// the search go by labour description instead of by post; clicking an option just moves the focus
// to the text, and the list changes at the next search.
TfrmPCPMOPostoTrab::TfrmPCPMOPostoTrab(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPMOPostoTrab"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 4);
    setDataset(&dados_);
    rdbOpc1->setText(u"Posto de Trabalho"_s);
    rdbOpc2->setText(u"Mão de Obra"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    for (QRadioButton *b : {rdbOpc1, rdbOpc2})
        connect(b, &QRadioButton::clicked, this, [this] { edtTxtPesquisa->setFocus(); });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { abreLista(true); });
    montaDetalhe();
    abreLista(true);
    rebindAction(actNovo, &TfrmPCPMOPostoTrab::actNovoExecute);
    rebindAction(actSalvar, &TfrmPCPMOPostoTrab::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPCPMOPostoTrab::actExcluirExecute);
    actImprimir = AcaoImprimirPcp(this, [this] { actImprimirExecute(); });
}

TfrmPCPMOPostoTrab::~TfrmPCPMOPostoTrab()
{
    // As in the hours window, the base must let go of dados_ before this member is destroyed.
    setDataset(nullptr);
}

QString TfrmPCPMOPostoTrab::Caption()
{
    return u":: PCP - Mão de Obra Direta ::"_s;
}

// There are no dependent combos here, so this window needs no loading flag. The labour description
// is typed, up to 60 characters, while the post comes from the search.
void TfrmPCPMOPostoTrab::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodPosto = CampoPcp(tbsDetalhe, u"dbeCodPosto"_s, true);
    dbeCodPosto->setMaximumWidth(90);
    btnPesqPT = botaoPostoPcp(tbsDetalhe);
    dbeDescPosto = CampoPcp(tbsDetalhe, u"dbeDescPosto"_s, true);
    dbedtDescMO = CampoPcp(tbsDetalhe, u"dbedtDescMO"_s);
    dbedtDescMO->setMaxLength(60);
    l->addWidget(new QLabel(u"Cód.Posto"_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodPosto, 0, 1);
    l->addWidget(btnPesqPT, 0, 2);
    l->addWidget(dbeDescPosto, 0, 3);
    l->addWidget(new QLabel(u"Mão de Obra"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbedtDescMO, 1, 1, 1, 3);
    l->setRowStretch(2, 1);
    l->setColumnStretch(3, 1);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodPosto, u"COD_POSTO"_s);
    binder_->bindDisplay(dbeDescPosto, u"DESCRICAO_PT"_s);
    // Every letter typed, accented ones too, in upper case.
    binder_->bindText(dbedtDescMO, u"DESCRICAO"_s, true);
    connect(btnPesqPT, &QToolButton::clicked, this, [this] { actPesqPTExecute(); });
}

// The two flags passed on are the search by labour description and the search by similarity. As in
// the other window, an empty text lists everything.
void TfrmPCPMOPostoTrab::abreLista(bool todos)
{
    abreListaPcp(dados_,
                 ConsultaMaoObraDireta(db::currentCompany(), edtTxtPesquisa->text(),
                                       rdbOpc2->isChecked(), ckbPorSemelhanca->isChecked(),
                                       todos || edtTxtPesquisa->text().isEmpty()),
                 {{u"COD_POSTO", u"Cód.Posto"},
                  {u"DESCRICAO_PT", u"Posto de Trabalho"},
                  {u"DESCRICAO", u"Mão de Obra"},
                  {u"USUARIO_CAD", u"Usuário Cad."},
                  {u"DT_HR_CAD", u"Dt./Hr Cad."},
                  {u"USUARIO_ALT", u"Usuário Alt."},
                  {u"DT_HR_ALT", u"Dt./Hr Alt."}},
                 {u"COD_EMP", u"COD_MO"});
    if (binder_)
        binder_->load();
}

void TfrmPCPMOPostoTrab::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmPCPMOPostoTrab::FormShow()
{
    ui::TfrmTempManut::FormShow();
    binder_->load();
}

void TfrmPCPMOPostoTrab::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // Without an insert under way there is no new row to load or to choose a post for.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    binder_->load();
    btnPesqPT->setFocus();
}

void TfrmPCPMOPostoTrab::actPesqPTExecute()
{
    if (!binder_->editing())
        return;
    const QVariantMap p = escolhePostoPcp(*dados_.database(), this);
    if (p.isEmpty()) {
        dbeCodPosto->setFocus();
        return;
    }
    UsaPosto(p.value(u"COD_POSTO"_s).toInt(), p.value(u"DESCRICAO"_s).toString());
}

// The counterpart of the method in the hours window, moving on to the labour description, the one
// box left to fill.
void TfrmPCPMOPostoTrab::UsaPosto(int codPosto, const QString &descricao)
{
    dados_.FieldByName(u"COD_POSTO"_s).SetValue(codPosto);
    dados_.FieldByName(u"DESCRICAO_PT"_s).SetValue(descricao);
    dbeCodPosto->setText(QString::number(codPosto));
    dbeDescPosto->setText(descricao);
    dbedtDescMO->setFocus();
}

// Saves in the same way as the hours window: struct to the rules function, refusal or error
// leaving the edit open, then cancel, reopen and locate. COD_MO is 0 for a new record.
void TfrmPCPMOPostoTrab::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    MaoObraDireta m;
    m.codMo = estado == db::DatasetState::Insert ? 0 : dados_.FieldByName(u"COD_MO"_s).AsInteger();
    m.codPosto = dados_.FieldByName(u"COD_POSTO"_s).AsInteger();
    m.descricao = dados_.FieldByName(u"DESCRICAO"_s).AsString();
    RecusaPcp r;
    try {
        r = GravaMaoObraDireta(*dados_.database(), m, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        // A refused post opens the search at once, since its box takes no typing; other refusals
        // concern the description.
        if (r.campo == u"COD_POSTO"_s)
            actPesqPTExecute();
        else
            dbedtDescMO->setFocus();
        return;
    }
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(true);
    dados_.Locate(u"COD_MO"_s, m.codMo);
    binder_->load();
}

void TfrmPCPMOPostoTrab::actExcluirExecute()
{
    if (!ExcluiRegistroPcp(dados_, u"COD_MO"_s, ExcluiMaoObraDireta))
        return;
    setStatus(u"Excluido"_s);
    abreLista(true);
}

void TfrmPCPMOPostoTrab::actImprimirExecute()
{
    ImprimeListaPcp(dados_, ImprimeMaoObraDireta, Caption(), this);
}

} // namespace tarvo::production
