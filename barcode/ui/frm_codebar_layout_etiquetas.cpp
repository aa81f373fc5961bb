/*
 * Lets a user search, edit, design and preview the company's label layouts on one form. Pesquisa
 * loads the rows into layouts_ and the grid, and moving through the grid makes mostraLinha copy
 * one row into the fields, codLayout_ and design_. An empty codLayout_ means the form holds a
 * layout not yet saved. Design and Preview work on the design text held in design_, which reaches
 * the database when Salvar sends it with the other fields. After a save or a delete the list is
 * read again, so the grid follows the table.
 */
#include "barcode/ui/frm_codebar_layout_etiquetas.h"

#include "barcode/codebar_menu.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_designer.h"
#include "framework/report/ui/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Each name must match a column set up in Pesquisa, where MODELO_DESC and PADRAO_DESC are
// made from the stored codes.
const QList<ColunaGrade> &colunasLayouts()
{
    static const QList<ColunaGrade> c{{u"COD_LAYOUT"_s, u"Código"_s, T::Inteiro},
                                      {u"NOME_LAYOUT"_s, u"Descrição"_s, T::Texto},
                                      {u"MODELO_DESC"_s, u"Modelo"_s, T::Texto},
                                      {u"PADRAO_DESC"_s, u"Padrão"_s, T::Texto},
                                      {u"USUARIO_CAD"_s, u"Usuário Cadastro"_s, T::Texto},
                                      {u"DATA_CAD"_s, u"Data/Hora Cadastro"_s, T::DataHora},
                                      {u"USUARIO_ALT"_s, u"Usuário Alteração"_s, T::Texto},
                                      {u"DATA_ALT"_s, u"Data/Hora Alteração"_s, T::DataHora}};
    return c;
}

// Turns a row set into the records the report engine takes, keyed by column name. A row with fewer
// values than there are columns gets an empty QVariant for the rest, because value() tolerates an
// index past the end.
std::vector<report::Row> linhas(const db::RowSet &rows)
{
    std::vector<report::Row> v;
    for (const QVariantList &r : rows.rows) {
        report::Row linha;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            linha.insert(rows.columns[c], r.value(c));
        v.push_back(std::move(linha));
    }
    return v;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

QString TfrmCodeBarLayoutEtiquetas::Caption()
{
    return u":: ZodeZev - Personalização de Etiquetas ::"_s;
}

// The widget deletes itself on close, so a caller must not keep using a pointer to it after that.
// The fields are created before the signals are connected and before the first Pesquisa, since the
// slots read them without checking.
TfrmCodeBarLayoutEtiquetas::TfrmCodeBarLayoutEtiquetas(QWidget *parent)
    : QWidget(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmCodeBarLayoutEtiquetas"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *busca = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setPlaceholderText(u"Nome"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    chkSemelhanca->setChecked(true);
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(chkSemelhanca);
    layout->addLayout(busca);
    grdLayouts = NovaGradeCodeBar(this, u"grdLayouts"_s, colunasLayouts());
    layout->addWidget(grdLayouts, 1);

    auto *form = new QFormLayout;
    edtCodigo = new QLineEdit(this);
    edtCodigo->setReadOnly(true);
    edtCodigo->setMaximumWidth(80);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(40);
    cbModelo = new QComboBox(this);
    // The position in this list is the stored value: Salvar writes the index, 0 for UF and 1 for
    // UA, and mostraLinha maps it back. Reordering the entries would change the meaning of rows
    // already saved.
    cbModelo->addItems({u"Etiqueta UF"_s, u"Etiqueta UA"_s});
    cbPadrao = new QComboBox(this);
    // Position 0 stands for yes: Salvar tests for index 0, and mostraLinha selects it for a stored
    // "S".
    cbPadrao->addItems({u"Sim"_s, u"Não"_s});
    cbPersonalizado = new QComboBox(this);
    // modelo() reads this by position, with 1 as the GS1 and QR Code model.
    cbPersonalizado->addItems({u" Etiqueta Padrão "_s, u" Etiqueta GS1-128 e Código QR Code"_s});
    form->addRow(u"Código"_s, edtCodigo);
    form->addRow(u"Descrição"_s, edtDescricao);
    form->addRow(u"Modelo"_s, cbModelo);
    form->addRow(u"Padrão"_s, cbPadrao);
    form->addRow(u"Modelo personalizado:"_s, cbPersonalizado);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnNovo = new QPushButton(u"Novo"_s, this);
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnExcluir = new QPushButton(u"Excluir"_s, this);
    btnDesign = new QPushButton(u"Design"_s, this);
    btnPreview = new QPushButton(u"Preview"_s, this);
    for (QPushButton *b : {btnNovo, btnSalvar, btnExcluir, btnDesign, btnPreview})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);

    // textEdited fires for typing but not for setText, so the list is searched again at each
    // keystroke of the user.
    connect(edtPesquisa, &QLineEdit::textEdited, this, &TfrmCodeBarLayoutEtiquetas::Pesquisa);
    connect(grdLayouts, &QTableWidget::currentCellChanged, this, [this](int r) { mostraLinha(r); });
    connect(btnNovo, &QPushButton::clicked, this, &TfrmCodeBarLayoutEtiquetas::Novo);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCodeBarLayoutEtiquetas::Salvar);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCodeBarLayoutEtiquetas::Excluir);
    connect(btnDesign, &QPushButton::clicked, this, &TfrmCodeBarLayoutEtiquetas::Design);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmCodeBarLayoutEtiquetas::Preview);
    // A design is read and written together with its model, so a draft drawn for one model is
    // dropped when an unsaved layout moves to another. Once codLayout_ is set the handler does
    // nothing, which lets mostraLinha set the combo for a stored row.
    connect(cbPersonalizado, &QComboBox::currentIndexChanged, this, [this] {
        if (!codLayout_)
            design_.clear();
    });
    Pesquisa();
    // With no layouts to show, the form opens ready for a new one.
    if (layouts_.rows.isEmpty())
        Novo();
}

// Any index other than 1, including the -1 of an empty selection, gives the standard model.
ModeloLayoutCodeBar TfrmCodeBarLayoutEtiquetas::modelo() const
{
    return cbPersonalizado->currentIndex() == 1 ? ModeloLayoutCodeBar::Gs1QrCode : ModeloLayoutCodeBar::Padrao;
}

// Builds the filter from the search box, always within the current company. The typed text is
// trimmed and put in upper case, so "caixa " is searched as "CAIXA"; it matches anywhere in the
// name with the similarity box checked and must equal the whole name without it.
void TfrmCodeBarLayoutEtiquetas::Pesquisa()
{
    QString sql = u"SELECT COD_LAYOUT, NOME_LAYOUT, MODELO_ETIQUETA, PADRAO, MODELO_PERSONALIZADO,"
                  " ARQUIVO_PERSONALIZADO, USUARIO_CAD, DATA_CAD, USUARIO_ALT, DATA_ALT"
                  " FROM LG_CODEBAR_LAYOUT_ETIQUETAS WHERE COD_EMP = ?"_s;
    QVariantList v{db::currentCompany()};
    const QString texto = edtPesquisa->text().trimmed().toUpper();
    if (!texto.isEmpty()) {
        sql += chkSemelhanca->isChecked() ? u" AND NOME_LAYOUT"_s + db::likeOperator() : u" AND NOME_LAYOUT = ?"_s;
        v << (chkSemelhanca->isChecked() ? db::likeContains(texto) : texto);
    }
    try {
        QSqlQuery q = db_.exec(sql + u" ORDER BY NOME_LAYOUT"_s, v);
        // The old rows are dropped after the query has run, so a query that throws leaves both the
        // list and the grid as they were.
        layouts_ = {};
        layouts_.columns = {u"COD_LAYOUT"_s, u"NOME_LAYOUT"_s, u"MODELO_ETIQUETA"_s, u"MODELO_DESC"_s,
                            u"PADRAO"_s, u"PADRAO_DESC"_s, u"MODELO_PERSONALIZADO"_s, u"DESIGN"_s,
                            u"USUARIO_CAD"_s, u"DATA_CAD"_s, u"USUARIO_ALT"_s, u"DATA_ALT"_s};
        // Values are matched to the columns above by position, so the two lists must change
        // together. A MODELO_ETIQUETA of 1 shows as UA and any other as UF; a PADRAO other than
        // "S" shows as "Não".
        while (q.next())
            layouts_.rows << QVariantList{
                q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                q.value(2).toInt() == 1 ? u"Etiqueta UA"_s : u"Etiqueta UF"_s, q.value(3).toString(),
                q.value(3).toString() == u"S"_s ? u"Sim"_s : u"Não"_s, q.value(4).toInt(),
                QString::fromUtf8(q.value(5).toByteArray()), q.value(6).toString(), q.value(7),
                q.value(8).toString(), q.value(9)};
    } catch (const std::exception &e) {
        return MensagemSistema(u"ERRO ao pesquisar layouts das etiquetas!\nMsg.Original: "_s + errorMessage(e),
                               u"E"_s);
    }
    // layouts_ is already complete here, so a row change signalled while the grid fills finds the
    // new data in mostraLinha.
    PreencheGradeCodeBar(grdLayouts, colunasLayouts(), layouts_);
}

// Uses the grid's row number as the index into layouts_. A row of -1, which the table reports when
// it has no current cell, leaves the form untouched.
void TfrmCodeBarLayoutEtiquetas::mostraLinha(int r)
{
    if (r < 0 || r >= layouts_.size())
        return;
    // Set before the combos change, so the handler on cbPersonalizado sees a saved layout and
    // keeps its design.
    codLayout_ = layouts_.value(r, u"COD_LAYOUT"_s).toInt();
    edtCodigo->setText(QString::number(*codLayout_));
    edtDescricao->setText(layouts_.value(r, u"NOME_LAYOUT"_s).toString());
    cbModelo->setCurrentIndex(layouts_.value(r, u"MODELO_ETIQUETA"_s).toInt() == 1 ? 1 : 0);
    cbPadrao->setCurrentIndex(layouts_.value(r, u"PADRAO"_s).toString() == u"S"_s ? 0 : 1);
    cbPersonalizado->setCurrentIndex(layouts_.value(r, u"MODELO_PERSONALIZADO"_s).toInt() == 1 ? 1 : 0);
    design_ = layouts_.value(r, u"DESIGN"_s).toString();
}

void TfrmCodeBarLayoutEtiquetas::Novo()
{
    codLayout_.reset();
    design_.clear();
    edtCodigo->clear();
    edtDescricao->clear();
    cbModelo->setCurrentIndex(0);
    cbPadrao->setCurrentIndex(0);
    cbPersonalizado->setCurrentIndex(0);
    edtDescricao->setFocus();
}

// Opens the held design, or a starting one for the chosen kind and model when there is none. The
// result stays in design_ until Salvar stores it.
void TfrmCodeBarLayoutEtiquetas::Design()
{
    report::ReportTemplate inicial;
    try {
        inicial = design_.isEmpty() ? DesignInicialLayoutCodeBar(cbModelo->currentIndex(), modelo())
                                    : LeDesignLayoutCodeBar(design_, modelo());
    } catch (const std::exception &e) {
        return MensagemSistema(u"Erro ao criar novo Design ou abrir Design já existente!\nMsg.Original: "_s +
                                   errorMessage(e),
                               u"E"_s);
    }
    report::ReportDesigner designer(inicial, u":: Tarvo - ZodeZev - Layout de Etiquetas - Designer ::"_s,
                                    linhas(AmostraLayoutCodeBar(db_, db::currentCompany(),
                                                                cbModelo->currentIndex(), modelo())),
                                    this);
    designer.exec();
    // A requested save takes the edited design. A first design closed without changes is taken
    // too, so the starting design can be used as it is; a first design changed and closed without
    // a save request is discarded.
    if (designer.saveRequested() || (design_.isEmpty() && !designer.changed()))
        design_ = TextoDesignLayoutCodeBar(designer.design(), modelo());
}

// Draws design_ as it stands in the form, so a design can be previewed before it is saved. It
// needs both a design and sample data, and tells the user which one is missing.
void TfrmCodeBarLayoutEtiquetas::Preview()
{
    if (design_.isEmpty()) {
        MensagemSistema(u"Necessário criar um layout antes de realizar o preview!"_s, u"I"_s);
        btnDesign->setFocus();
        return;
    }
    const db::RowSet dados = AmostraLayoutCodeBar(db_, db::currentCompany(), cbModelo->currentIndex(), modelo());
    if (dados.rows.isEmpty())
        return MensagemSistema(u"Não há registro de etiquetas para impressão do preview!"_s, u"I"_s);
    try {
        report::ShowPreview(report::runTemplate(LeDesignLayoutCodeBar(design_, modelo()), linhas(dados)),
                            Caption(), this);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar etiqueta para preview do layout!\nMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
}

void TfrmCodeBarLayoutEtiquetas::Salvar()
{
    LayoutEtiquetaCodeBar l;
    l.empresa = db::currentCompany();
    // Empty for a new layout; the code used for it comes back in the result.
    l.codLayout = codLayout_;
    l.nome = edtDescricao->text();
    l.modeloEtiqueta = cbModelo->currentIndex();
    l.padrao = cbPadrao->currentIndex() == 0;
    l.modelo = modelo();
    l.design = design_;
    const db::TRyApplicationContextUserData u = usuario();
    l.usuario = u.userCode;
    l.usuarioNome = u.name;
    try {
        const ResultadoLayoutCodeBar r = GravaLayoutEtiquetaCodeBar(db_, l);
        // A refusal is a rule's answer rather than an error: its text is shown and the form keeps
        // what was typed.
        if (!r.recusa.isEmpty())
            return MensagemSistema(r.recusa, u"I"_s);
        // From here the form holds a saved layout, so another Salvar carries this code.
        codLayout_ = r.codLayout;
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    Pesquisa();
}

void TfrmCodeBarLayoutEtiquetas::Excluir()
{
    // Without a saved layout there is nothing to delete, and the question is not even asked.
    if (!codLayout_ || !ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiLayoutEtiquetaCodeBar(db_, db::currentCompany(), usuario().userCode, *codLayout_);
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    // The form is emptied first so it does not keep the deleted code; the reload may then put
    // another row in it.
    Novo();
    Pesquisa();
}

} // namespace tarvo::barcode
