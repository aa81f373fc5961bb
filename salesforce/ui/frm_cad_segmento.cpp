/*
 * Edits the segment register on one dataset shared by the search list, the detail page's editors
 * and the binder between them. Novo and Alterar run the template's action and work on the pending
 * edit. Salvar does not post that edit: it copies the fields into a RegistroSegmento, hands it to
 * GravaSegmento, and lets concluiGravacao drop the edit and read the list again. Refusals come
 * back as values and are shown as messages, which leaves the window in the state it was in.
 */
#include "salesforce/ui/frm_cad_segmento.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "salesforce/pdas_config.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Gives the window its own datasets only when the caller passed none. With a caller's pointer it
// returns null, so proprios_ stays empty and the caller keeps ownership.
std::unique_ptr<DadosSegmentacao> proprios(DadosSegmentacao *dados)
{
    return dados ? nullptr
                 : std::make_unique<DadosSegmentacao>(db::TRyApplicationContext::ADOConnection());
}

// NoFocus keeps Tab and clicks from landing on a field that cannot be typed in.
QLineEdit *soLeitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// dados_ reads proprios_.get() in the initializer list, which works because the class declares
// proprios_ before dados_ and members are built in declaration order. Swapping the two
// declarations would read a pointer that is not built yet.
TfrmCadSegmento::TfrmCadSegmento(DadosSegmentacao *dados, QWidget *parent)
    : TfrmCadastroAfv(parent), proprios_(proprios(dados)), dados_(dados ? dados : proprios_.get())
{
    setObjectName(u"TfrmCadSegmento"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuSegmentacao, kItemSegmentos);
    setDataset(&dados_->adodtsAFVC_Segmentos);
    // Option 1, the ID, is the numeric one and the last argument also admits the percent sign, so
    // "12%" can be typed there but "12a" cannot. The other two options take free text.
    montaOpcoes({u"ID"_s, u"Nome Segmento"_s, u"Nome XML"_s}, {1}, true);
    montaDetalhe();
    // actNovoExecute and actAlterarExecute still call the TfrmTempManut versions by qualified
    // name, adding steps around them; the Salvar and Excluir handlers replace the template's work
    // altogether.
    rebindAction(actNovo, &TfrmCadSegmento::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadSegmento::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadSegmento::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCadSegmento::actExcluirExecute);
}

TfrmCadSegmento::~TfrmCadSegmento()
{
    // proprios_ may own the dataset and is destroyed right after this body, before the base class.
    // Detaching here keeps the base from holding a pointer to a destroyed dataset while it is torn
    // down.
    setDataset(nullptr);
}

QString TfrmCadSegmento::Caption()
{
    return u":: Cadastro de Segmentos ::"_s;
}

// Builds the widgets first and binds them to their fields last, because the binder receives the
// widget pointers by value and they are null until created.
void TfrmCadSegmento::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    dbeID = soLeitura(tbsDetalhe, "dbeID");
    dbeID->setMaximumWidth(90);
    dbeDtCriacao = soLeitura(tbsDetalhe, "dbeDtCriacao");
    dbeDtAlteracao = soLeitura(tbsDetalhe, "dbeDtAlteracao");
    for (QLineEdit *e : {dbeDtCriacao, dbeDtAlteracao})
        e->setMaximumWidth(160);
    cbbSituacao = new QComboBox(tbsDetalhe);
    cbbSituacao->setObjectName(u"cbbSituacao"_s);
    // The item data carries the code and the text is only for display. actNovoExecute writes the
    // same "1" to SITUACAO, so a new segment starts as Ativo.
    cbbSituacao->addItem(u"Ativo"_s, u"1"_s);
    cbbSituacao->addItem(u"Inativo"_s, u"2"_s);
    cbbSituacao->setMaximumWidth(160);
    dbeNome = new QLineEdit(tbsDetalhe);
    dbeNome->setObjectName(u"dbeNome"_s);
    dbeNome->setMaxLength(TamanhoMaximoNomeSegmento());
    dbeNome->setMinimumWidth(360);
    // "_" is never typed in a segment's name.
    dbeNome->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[^_]*"_s), dbeNome));
    // textEdited fires for the user's typing but not for setText, so filling the edit from the
    // dataset does not recompute the file name shown.
    connect(dbeNome, &QLineEdit::textEdited, this, &TfrmCadSegmento::nomeDigitado);
    dbeNomeArquivoXml = soLeitura(tbsDetalhe, "dbeNomeArquivoXml");
    form->addRow(u"ID"_s, dbeID);
    form->addRow(u"Data de Criação"_s, dbeDtCriacao);
    form->addRow(u"Data de Alteração"_s, dbeDtAlteracao);
    form->addRow(u"Situação"_s, cbbSituacao);
    form->addRow(u"Nome do Segmento"_s, dbeNome);
    form->addRow(u"Nome do Arquivo XML"_s, dbeNomeArquivoXml);

    auto *adiciona = new QWidget(tbsDetalhe);
    adiciona->setObjectName(u"pnlAdicHorario"_s);
    adiciona->setToolTip(u"Quando ativo, adiciona faixa de horário ao nome do arquivo, para "
                         "permitir\ndisponibilizar repetição de arquivo do segmento no "
                         "diretório do PDA."_s);
    auto *la = new QHBoxLayout(adiciona);
    la->setContentsMargins(0, 0, 0, 0);
    rdbAdicSim = new QRadioButton(u"Sim "_s, adiciona);
    rdbAdicSim->setObjectName(u"rdbAdicSim"_s);
    rdbAdicNao = new QRadioButton(u"Não"_s, adiciona);
    rdbAdicNao->setObjectName(u"rdbAdicNao"_s);
    la->addWidget(rdbAdicSim);
    la->addWidget(rdbAdicNao);
    la->addStretch(1);
    form->addRow(u"Adiciona Data e Hora\nno nome do arquivo"_s, adiciona);

    auto *solucoes = new QGroupBox(u"Disponível nas Soluções"_s, tbsDetalhe);
    solucoes->setObjectName(u"grbSolucoes"_s);
    auto *ls = new QHBoxLayout(solucoes);
    ckbOrbelo = new QCheckBox(u"Orbelo"_s, solucoes);
    ckbOrbelo->setObjectName(u"ckbOrbelo"_s);
    ckbSarvik = new QCheckBox(u"Sarvik"_s, solucoes);
    ckbSarvik->setObjectName(u"ckbSarvik"_s);
    ls->addWidget(ckbOrbelo);
    ls->addWidget(ckbSarvik);
    ls->addStretch(1);
    layout->addLayout(form);
    layout->addWidget(solucoes);
    layout->addStretch(1);

    binder_ = new ui::DatasetEditorBinder(dados_->adodtsAFVC_Segmentos, this);
    binder_->bindDisplay(dbeID, u"ID_SEGMENTO"_s);
    binder_->bindDisplay(dbeDtCriacao, u"DT_CRIACAO"_s);
    binder_->bindDisplay(dbeDtAlteracao, u"DT_ALTERACAO"_s);
    binder_->bindCombo(cbbSituacao, u"SITUACAO"_s);
    binder_->bindText(dbeNome, u"NOME"_s, true);
    binder_->bindDisplay(dbeNomeArquivoXml, u"NOME_ARQUIVO_XML"_s);
    // Each button stands for one stored letter: "S" to add date and time to the file name, "N" not
    // to.
    binder_->bindRadios({{rdbAdicSim, u"S"_s}, {rdbAdicNao, u"N"_s}},
                        u"ADIC_HORARIO_NOME_ARQUIVO"_s);
    binder_->bindCheck(ckbOrbelo, u"HAB_ORBELO"_s);
    binder_->bindCheck(ckbSarvik, u"HAB_SARVIK"_s);
}

// Maps the field named in a refusal to the control that mostraRecusa focuses. Null is a valid
// answer: the message is still shown and the focus stays where it is.
QWidget *TfrmCadSegmento::controlForField(const QString &fieldName) const
{
    if (fieldName == u"HAB_ORBELO"_s)
        return ckbOrbelo;
    return fieldName == u"NOME"_s ? dbeNome : nullptr;
}

void TfrmCadSegmento::nomeDigitado(const QString &texto)
{
    if (browseMode())
        return;
    // Shown only: the save derives the file name from the name again.
    dbeNomeArquivoXml->setText(NomeArquivoXmlSegmento(texto.toUpper()));
}

void TfrmCadSegmento::FormShow()
{
    // The template's own show step comes first, so the binder loads from the dataset as that step
    // left it.
    TfrmCadastroAfv::FormShow();
    binder_->load();
}

void TfrmCadSegmento::pesquisaCom(const Pesquisa &p)
{
    dados_->PesquisaSegmentos(p);
}

void TfrmCadSegmento::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = dados_->adodtsAFVC_Segmentos;
    // The template's action may return without having started an insert. Without this check the
    // defaults below would be written to a dataset that is not inserting.
    if (d.State() != db::DatasetState::Insert)
        return;
    d.FieldByName(u"SITUACAO"_s).SetAsString(u"1"_s);
    d.FieldByName(u"ADIC_HORARIO_NOME_ARQUIVO"_s).SetAsString(u"N"_s);
    d.FieldByName(u"HAB_ORBELO"_s).SetAsString(u"N"_s);
    d.FieldByName(u"HAB_SARVIK"_s).SetAsString(u"N"_s);
    // The defaults went straight to the fields, so the controls are loaded again to show them.
    binder_->load();
    dbeNome->setFocus();
}

void TfrmCadSegmento::actAlterarExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_Segmentos;
    // The reserved-segment check reads the current row, so it runs only when there is one and no
    // edit is pending. In the other cases the template's action decides alone. Checking before
    // that call means a refused row never enters edit state.
    if (d.Active() && !d.IsEmpty() && browseMode()) {
        if (const auto recusa = RecusaAlteracaoSegmento(d.FieldByName(u"ID_SEGMENTO"_s).AsInteger(),
                                                        d.FieldByName(u"NOME"_s).AsString())) {
            MensagemSistema(*recusa, u"I"_s);
            return;
        }
    }
    ui::TfrmTempManut::actAlterarExecute();
    if (d.State() == db::DatasetState::Edit)
        dbeNome->setFocus();
}

void TfrmCadSegmento::actSalvarExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_Segmentos;
    if (browseMode() || d.State() == db::DatasetState::Browse)
        return;
    RegistroSegmento s;
    // A row being inserted has no stored id yet, so 0 is passed for it; the id to return to comes
    // back in r.id.
    s.ID_SEGMENTO =
        d.State() == db::DatasetState::Insert ? 0 : d.FieldByName(u"ID_SEGMENTO"_s).AsInteger();
    s.NOME = d.FieldByName(u"NOME"_s).AsString();
    s.SITUACAO = d.FieldByName(u"SITUACAO"_s).AsString();
    s.ADIC_HORARIO_NOME_ARQUIVO = d.FieldByName(u"ADIC_HORARIO_NOME_ARQUIVO"_s).AsString();
    s.HAB_ORBELO = d.FieldByName(u"HAB_ORBELO"_s).AsString();
    s.HAB_SARVIK = d.FieldByName(u"HAB_SARVIK"_s).AsString();
    const ResultadoCadastro r = GravaSegmento(conexao(), s);
    if (r.recusa) {
        // The pending edit is left as it is, so the user can correct the named field and save
        // again without retyping the rest.
        mostraRecusa(*r.recusa);
        return;
    }
    concluiGravacao(u"ID_SEGMENTO"_s, r.id);
}

// The checks run before the question: first the reserved segments, then segments with
// distributions. The user is therefore asked to confirm only when neither of these stands in the
// way.
void TfrmCadSegmento::actExcluirExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_Segmentos;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    const int id = d.FieldByName(u"ID_SEGMENTO"_s).AsInteger();
    if (const auto recusa = RecusaExclusaoSegmento(id, d.FieldByName(u"NOME"_s).AsString())) {
        MensagemSistema(*recusa, u"I"_s);
        return;
    }
    if (SegmentoTemDistribuicao(conexao(), id)) {
        MensagemSistema(MensagemSegmentoVinculado(), u"I"_s);
        return;
    }
    if (!confirmaExclusao())
        return;
    // The delete can still refuse after the confirmation. The list is then not read again and the
    // row stays selected.
    if (const auto recusa = ExcluiSegmento(conexao(), id)) {
        MensagemSistema(*recusa, u"I"_s);
        return;
    }
    concluiExclusao();
}

} // namespace tarvo::salesforce
