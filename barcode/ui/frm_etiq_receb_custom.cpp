/*
 * Maintains, for each manufacturer's custom label, where its data sits in the code and in which
 * format. The editors share the dataset dados_: the binder carries text, combo and check fields,
 * while the position spin boxes are kept in the posicoes map and synchronised by hand through
 * mostraPosicoes and their change handler. Insert and edit work on a pending record, but the save
 * and the delete go through the rule functions, after which abreLista reads the list again. Any
 * step that changes the current record has to refresh both the binder and the spin boxes.
 */
#include "barcode/ui/frm_etiq_receb_custom.h"

#include "barcode/codebar_menu.h"
#include "barcode/etiqueta_custom_fabricante.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

// The order matters: the detail page creates the binder and the spin boxes, which the scroll
// handler and abreLista then fill. The spin boxes start read-only, and the actions are pointed at
// this class's own methods last.
TfrmEtiqRecebCustom::TfrmEtiqRecebCustom(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmEtiqRecebCustom"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new, and a pointer kept
    // to it dangles after the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaCodeBar(), 1, 6);
    // Deletes go to the definitions alone, never to the joined manufacturers.
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(u"CE_FABRICANTE_ETIQ_PERSONALIZADA"_s);
    dados_.setUpdateTable(u"CE_FABRICANTE_ETIQ_PERSONALIZADA"_s);
    setDataset(&dados_);
    rdbOpc1->setText(u"Cód. Fabricante"_s);
    rdbOpc2->setText(u"Descrição Fabricante"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { Pesquisar(); });
    montaDetalhe();
    // The spin boxes are not bound by the binder, so moving to another record has to refresh them
    // here.
    dados_.AfterScroll = [this](db::Dataset &) { mostraPosicoes(); };
    abreLista(true);
    editando(false);

    rebindAction(actNovo, &TfrmEtiqRecebCustom::actNovoExecute);
    rebindAction(actAlterar, &TfrmEtiqRecebCustom::actAlterarExecute);
    rebindAction(actSalvar, &TfrmEtiqRecebCustom::actSalvarExecute);
    rebindAction(actCancelar, &TfrmEtiqRecebCustom::actCancelarExecute);
    rebindAction(actExcluir, &TfrmEtiqRecebCustom::actExcluirExecute);
}

TfrmEtiqRecebCustom::~TfrmEtiqRecebCustom()
{
    // dados_ is destroyed before the base class, which holds a pointer to it, and the handler
    // captures this. Both links are cut first so that nothing reaches the dataset or the form
    // during destruction.
    dados_.AfterScroll = nullptr;
    setDataset(nullptr);
}

QString TfrmEtiqRecebCustom::Caption()
{
    return u":: Etiqueta Customizada Fabricante ::"_s;
}

// Creates a spin box for a numeric column and registers it under the column's name, the key by
// which mostraPosicoes and editando find it. It serves the code sizes as well as the start and end
// positions.
QSpinBox *TfrmEtiqRecebCustom::posicao(QWidget *pai, const QString &coluna)
{
    auto *s = new QSpinBox(pai);
    s->setObjectName(u"spe"_s + coluna);
    // The arrows stop at 0, which stands for no position.
    s->setRange(0, 999);
    s->setMinimumWidth(70);
    posicoes.insert(coluna, s);
    // Writes only what the user changes during an edit; values set by mostraPosicoes and changes
    // outside an edit are ignored. A 12 is stored as 12 and a 0 as NULL, which mostraPosicoes
    // shows as 0 again. The binder is read when the signal fires, so it has to exist by then.
    connect(s, &QSpinBox::valueChanged, this, [this, coluna](int v) {
        if (mostrando_ || !binder_->editing())
            return;
        db::Field &f = dados_.FieldByName(coluna);
        v > 0 ? f.SetValue(v) : f.Clear();
    });
    return s;
}

// Builds a group with a start and an end position and, when formato names a column, a format
// editor above them. With a format the positions take rows 1 and 2, without one rows 0 and 1. The
// data flag chooses between a list of date formats and free text, and has no effect when formato
// is empty.
QWidget *TfrmEtiqRecebCustom::grupoPosicoes(QWidget *pai, const QString &titulo,
                                            const QString &formato, const QString &ini,
                                            const QString &fim, bool data)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QGridLayout(g);
    int linha = 0;
    if (!formato.isEmpty()) {
        l->addWidget(new QLabel(u"Formato"_s, g), 0, 0);
        if (data) {
            auto *c = new QComboBox(g);
            c->setObjectName(u"cbb"_s + formato);
            // The empty format is listed as "Vazio" and carries a null value instead of that word,
            // so the caption does not become the format.
            for (const QString &f : FormatosDataEtiquetaCustom())
                c->addItem(f.isEmpty() ? u"Vazio"_s : f, f.isEmpty() ? QVariant() : QVariant(f));
            binder_->bindCombo(c, formato);
            l->addWidget(c, 0, 1);
        } else {
            // This branch serves the two weight formats. The column name decides which member
            // receives the editor: any name other than PESO_LIQ_FORMATO counts as the gross
            // weight, so a third text format would replace that pointer.
            auto *e = new QLineEdit(g);
            e->setObjectName(u"dbe"_s + formato);
            e->setMaxLength(10);
            // Digits and commas only: a letter or a dot typed has no effect.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), e));
            binder_->bindText(e, formato);
            l->addWidget(e, 0, 1);
            (formato == u"PESO_LIQ_FORMATO"_s ? dbePesoLiqFormato : dbePesoBrtFormato) = e;
        }
        linha = 1;
    }
    l->addWidget(new QLabel(u"Início"_s, g), linha, 0);
    l->addWidget(posicao(g, ini), linha, 1);
    l->addWidget(new QLabel(u"Fim"_s, g), linha + 1, 0);
    l->addWidget(posicao(g, fim), linha + 1, 1);
    return g;
}

void TfrmEtiqRecebCustom::montaDetalhe()
{
    // The binder comes first because the groups built below bind their format editors to it.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    auto *l = new QGridLayout(tbsDetalhe);
    QWidget *p = tbsDetalhe;
    auto *id = new QLineEdit(p);
    id->setObjectName(u"dbeIdPerson"_s);
    id->setMaximumWidth(90);
    binder_->bindDisplay(id, u"ID_PERSON"_s);
    cbbCodFabric = new QComboBox(p);
    cbbCodFabric->setObjectName(u"cbbCodFabric"_s);
    cbbFabricante = new QComboBox(p);
    cbbFabricante->setObjectName(u"cbbFabricante"_s);
    cbbFabricante->setMinimumWidth(260);
    // Both combos get the same manufacturers in the same order, with the code as item data, so the
    // number and the name are two views of the one COD_FABRIC field. The list is read once, when
    // the window is built.
    for (const auto &[codigo, nome] :
         FabricantesEtiquetaCustom(*dados_.database(), db::currentCompany())) {
        cbbCodFabric->addItem(QString::number(codigo), codigo);
        cbbFabricante->addItem(nome, codigo);
    }
    binder_->bindCombo(cbbCodFabric, u"COD_FABRIC"_s);
    binder_->bindCombo(cbbFabricante, u"COD_FABRIC"_s);
    auto *ativo = new QCheckBox(u"Ativo"_s, p);
    ativo->setObjectName(u"ckbAtivo"_s);
    binder_->bindCheck(ativo, u"ATIVO"_s);
    l->addWidget(new QLabel(u"ID"_s, p), 0, 0);
    l->addWidget(id, 0, 1);
    l->addWidget(ativo, 0, 2);
    l->addWidget(new QLabel(u"Fabricante"_s, p), 1, 0);
    l->addWidget(cbbCodFabric, 1, 1);
    l->addWidget(cbbFabricante, 1, 2, 1, 2);
    auto *tamanho = new QGroupBox(u"Tamanho Código"_s, p);
    auto *lt = new QGridLayout(tamanho);
    lt->addWidget(new QLabel(u"Etiqueta Customizada"_s, tamanho), 0, 0);
    lt->addWidget(posicao(tamanho, u"TAM_ETIQ"_s), 0, 1);
    lt->addWidget(new QLabel(u"Caixa ID"_s, tamanho), 1, 0);
    lt->addWidget(posicao(tamanho, u"ID_CAIXA_TAM"_s), 1, 1);
    l->addWidget(tamanho, 2, 0, 1, 2);
    l->addWidget(grupoPosicoes(p, u"Data Fabricação"_s, u"DT_FABRIC_FORMATO"_s, u"DT_FABRIC_INI"_s,
                               u"DT_FABRIC_FIM"_s, true),
                 2, 2);
    l->addWidget(grupoPosicoes(p, u"Data Validade"_s, u"DT_VALID_FORMATO"_s, u"DT_VALID_INI"_s,
                               u"DT_VALID_FIM"_s, true),
                 2, 3);
    l->addWidget(grupoPosicoes(p, u"Lote Fornecedor"_s, QString(), u"LOTE_FORN_INI"_s,
                               u"LOTE_FORN_FIM"_s, false),
                 3, 0, 1, 2);
    l->addWidget(grupoPosicoes(p, u"Peso Líquido"_s, u"PESO_LIQ_FORMATO"_s, u"PESO_LIQ_INI"_s,
                               u"PESO_LIQ_FIM"_s, false),
                 3, 2);
    l->addWidget(grupoPosicoes(p, u"Peso Bruto"_s, u"PESO_BRT_FORMATO"_s, u"PESO_BRT_INI"_s,
                               u"PESO_BRT_FIM"_s, false),
                 3, 3);
    l->addWidget(grupoPosicoes(p, u"ID Produto (EAN/DUN/etc)"_s, QString(), u"EAN_PRODUTO_INI"_s,
                               u"EAN_PRODUTO_FIM"_s, false),
                 4, 0, 1, 2);
    l->setColumnStretch(4, 1);
    l->setRowStretch(5, 1);
}

void TfrmEtiqRecebCustom::abreLista(bool todos)
{
    QStringList colunas{u"E.ID_PERSON"_s, u"E.COD_EMP"_s, u"E.COD_FABRIC"_s, u"F.DESCRICAO"_s};
    // The save reads its values by this same column list, so each of those fields has to be in the
    // select.
    for (const QString &c : ColunasEtiquetaCustomFabricante())
        colunas << u"E."_s + c;
    QString sql = u"SELECT "_s + colunas.join(u", "_s) +
                  u" FROM CE_FABRICANTE_ETIQ_PERSONALIZADA E LEFT JOIN CE_FABRICANTE F ON"
                  " F.COD_EMP = E.COD_EMP AND F.COD_FABRIC = E.COD_FABRIC WHERE E.COD_EMP ="
                  " :COD_EMP"_s;
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool porCodigo = rdbOpc1->isChecked();
    bool digitos = false;
    const int codigo = texto.toInt(&digitos);
    // A code search needs a whole number: "12" filters on manufacturer 12, while "abc" or empty
    // text drops the filter and lists everything. A search by description takes any text that is
    // not blank.
    const bool filtra = !todos && !texto.isEmpty() && (!porCodigo || digitos);
    const bool semelhanca = ckbPorSemelhanca->isChecked();
    if (filtra && porCodigo)
        sql += u" AND E.COD_FABRIC = :CODIGO"_s;
    else if (filtra)
        sql += u" AND UPPER(F.DESCRICAO)"_s +
               (semelhanca ? db::likeOperator(u":TEXTO"_s) : u" = :TEXTO"_s);
    dados_.Close();
    dados_.setSql(sql + u" ORDER BY F.DESCRICAO, E.ID_PERSON"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    // The parameters follow the same conditions as the SQL above, so a value is set only where its
    // placeholder exists. The text is upper-cased to match UPPER in the query.
    if (filtra && porCodigo)
        dados_.ParamByName(u"CODIGO"_s).SetValue(codigo);
    else if (filtra)
        dados_.ParamByName(u"TEXTO"_s)
            .SetValue(semelhanca ? db::likeContains(texto.toUpper()) : texto.toUpper());
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"ID_PERSON", u"ID"},
                   {u"ATIVO", u"Ativo"},
                   {u"COD_FABRIC", u"Cod. Fabric."},
                   {u"DESCRICAO", u"Descrição"},
                   {u"TAM_ETIQ", u"Tam. Etiq."},
                   {u"ID_CAIXA_TAM", u"Tam. Caixa ID"}};
    // After a failed opening there are no fields to label.
    if (!dados_.Active())
        return;
    // Every field is hidden first and the six titled ones shown again. The positions and formats
    // stay out of the grid but remain in the dataset for the detail page.
    for (int i = 0; i < dados_.FieldCount(); ++i)
        dados_.Fields(i).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &f = dados_.FieldByName(QString::fromUtf16(t.campo));
        f.SetDisplayLabel(QString::fromUtf16(t.titulo));
        f.SetVisible(true);
    }
    mostraPosicoes();
}

void TfrmEtiqRecebCustom::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmEtiqRecebCustom::FormShow()
{
    ui::TfrmTempManut::FormShow();
    binder_->load();
    mostraPosicoes();
}

// Copies the current record into the spin boxes, with 0 for NULL, a missing field or an empty
// list. The flag keeps the change handler from writing these values back during an edit. A stored
// 1200, for example, is cut to 999 by the spin box range, and without the flag that 999 would
// replace it in the field.
void TfrmEtiqRecebCustom::mostraPosicoes()
{
    mostrando_ = true;
    const bool temLinha = dados_.Active() && !dados_.IsEmpty();
    for (auto it = posicoes.cbegin(); it != posicoes.cend(); ++it) {
        const db::Field *f = temLinha ? dados_.FindField(it.key()) : nullptr;
        it.value()->setValue(f && !f->IsNull() ? f->AsInteger() : 0);
    }
    mostrando_ = false;
}

// Covers the spin boxes alone; the bound editors follow the binder's updateEditable.
void TfrmEtiqRecebCustom::editando(bool sim)
{
    for (QSpinBox *s : posicoes)
        s->setReadOnly(!sim);
}

void TfrmEtiqRecebCustom::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base action may leave the dataset outside insert, and then there is no new record to
    // fill.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    const QVariantMap padroes = PadroesEtiquetaCustomFabricante();
    // The defaults go straight into the fields, so the binder and the spin boxes are loaded
    // afterwards to show them.
    for (auto it = padroes.cbegin(); it != padroes.cend(); ++it)
        dados_.FieldByName(it.key()).SetValue(it.value());
    // A new definition has to choose its manufacturer, so the lock set by an edit is lifted before
    // the editors are updated.
    binder_->setLocked(u"COD_FABRIC"_s, false);
    binder_->load();
    binder_->updateEditable();
    mostraPosicoes();
    editando(true);
    cbbCodFabric->setFocus();
}

void TfrmEtiqRecebCustom::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (dados_.State() != db::DatasetState::Edit)
        return;
    // The manufacturer of a definition stays.
    binder_->setLocked(u"COD_FABRIC"_s, true);
    binder_->updateEditable();
    editando(true);
}

// Saves through the rule function instead of the base class's save. The values come from the
// dataset fields, not from the widgets. After an error or a refusal the method returns with the
// record still pending, so the user can correct it and save again.
void TfrmEtiqRecebCustom::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    GravacaoEtiquetaCustomFabricante g;
    g.empresa = db::currentCompany();
    // Only an edit has an identifier to pass; an insert leaves the structure's initial value and
    // learns the new one from the result.
    if (estado == db::DatasetState::Edit)
        g.idPerson = dados_.FieldByName(u"ID_PERSON"_s).AsInteger();
    const db::Field &fabric = dados_.FieldByName(u"COD_FABRIC"_s);
    // With no manufacturer chosen the code goes to the rules as 0.
    g.codFabric = fabric.IsNull() ? 0 : fabric.AsInteger();
    for (const QString &c : ColunasEtiquetaCustomFabricante())
        g.valores.insert(c, dados_.FieldByName(c).Value());
    g.usuario = user.userCode;
    ResultadoEtiquetaCustomFabricante r;
    try {
        r = GravaEtiquetaCustomFabricante(*dados_.database(), g);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    // A message in the result means the rules refused the record, as opposed to the exception
    // handled above.
    if (!r.mensagem.isEmpty()) {
        MensagemSistema(r.mensagem, u"I"_s);
        cbbCodFabric->setFocus();
        return;
    }
    // The rules wrote the row: the pending record is dropped and the list shows the saved one.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    binder_->setLocked(u"COD_FABRIC"_s, false);
    editando(false);
    // The whole list is opened, because a search still typed in could leave out the saved record.
    // The returned identifier then finds it, for a new definition too.
    abreLista(true);
    dados_.Locate(u"ID_PERSON"_s, r.idPerson);
    binder_->load();
    mostraPosicoes();
}

void TfrmEtiqRecebCustom::actCancelarExecute()
{
    // The base cancel comes first so that the binder and the spin boxes read the restored record
    // and not the discarded values.
    ui::TfrmTempManut::actCancelarExecute();
    binder_->setLocked(u"COD_FABRIC"_s, false);
    editando(false);
    binder_->load();
    mostraPosicoes();
}

void TfrmEtiqRecebCustom::actExcluirExecute()
{
    // Deleting needs a current record and no edit in progress.
    if (!browseMode() || !dados_.Active() || dados_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The rule function deletes by company and identifier. If it throws, the list and the current
    // record stay as they were.
    try {
        ExcluiEtiquetaCustomFabricante(*dados_.database(), db::currentCompany(),
                                       dados_.FieldByName(u"ID_PERSON"_s).AsInteger(),
                                       user.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    // abreLista refreshes the spin boxes itself, so only the binder is left to load.
    abreLista(true);
    binder_->load();
}

} // namespace tarvo::barcode
