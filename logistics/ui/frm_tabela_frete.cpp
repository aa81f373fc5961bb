/*
 * Configures the generic register window for freight tables and adds the rules for saving and
 * deleting them. The constructor declares the query, the search options, the grid and the editors
 * bound to the record's fields. The overridden steps work in pairs: what antesDeGravar and
 * antesDeExcluir capture is what depoisDeGravar and aoExcluir write to the audit log. chaveAntes_
 * carries the key of a record under alteration from the start of the edit to the check before
 * saving.
 */
#include "logistics/ui/frm_tabela_frete.h"

#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/db/server_clock.h"
#include "logistics/ui/listas_logistica.h"

#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Asks the application context on each call, so stamps and log entries carry the user of that
// moment.
QString nomeUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

const QString rotina = u"UF_frmTabelaFrete"_s;

} // namespace

TfrmTabelaFrete::TfrmTabelaFrete(QWidget *parent)
    : TfrmTabelaFrete(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTabelaFrete::TfrmTabelaFrete(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmTabelaFrete"_s, u"Tabela de Frete"_s,
                            u"LG_TABELA_FRETE"_s, u"Logística"_s, CadastroTabelaFrete().menu,
                            CadastroTabelaFrete().item)
{
    setConsulta(u"SELECT * FROM LG_TABELA_FRETE"_s, u"COD_EMP"_s, u"DESCRICAO"_s);
    setOpcoes({{u"Código"_s, u"COD_FRETE"_s, true, u"COD_FRETE"_s},
               {u"Descrição"_s, u"DESCRICAO"_s, false, u"DESCRICAO"_s}});
    rdbOpc2->setChecked(true);
    setGridColumns({{u"COD_FRETE"_s, u"Código"_s},
                    {u"DESCRICAO"_s, u"Descrição"_s},
                    {u"VALOR_KG"_s, u"Valor(R$) por KG"_s},
                    {u"KG_MINIMO"_s, u"Peso Mínimo"_s},
                    {u"TIPO"_s, u"Tipo"_s},
                    {u"USUARIO_CAD"_s, u"Usuário de Cadastro"_s},
                    {u"USUARIO_ALT"_s, u"Usuário de Alteração"_s},
                    {u"DT_CADASTRO"_s, u"Data do Cadastro"_s},
                    {u"DT_ALTERACAO"_s, u"Data da Alteração"_s}});
    const int emp = empresa();
    addDisplay("dbedtCodigo", "COD_FRETE", u"Código"_s);
    addText("dbedtDescricao", "DESCRICAO", u"Descrição"_s, 60, true);
    // setMaxLength counts typed characters, the decimal separator included, and not just digits.
    addNumber("dbedtValorKG", "VALOR_KG", u"Valor(R$) por KG"_s, 2)->setMaxLength(11);
    addNumber("dbedtKgMinimo", "KG_MINIMO", u"Peso Mínimo (KG)"_s, 3)->setMaxLength(16);
    // The record stores the letter and the user sees the text; novoRegistro relies on "A" being
    // one of these values.
    addCombo("dbcbxTipo", "TIPO", u"Tipo"_s,
             {{u"A"_s, u"Não se Aplica"_s}, {u"C"_s, u"CTe"_s}, {u"N"_s, u"NFe"_s}});
    // The leading item with a null value lets the user leave the city empty; the chain list below
    // does the same.
    ItensLista cidades{{QVariant(), QString()}};
    cidades += ListaCidades(db, emp);
    QComboBox *cidade = addCombo("dblcbCidade", "COD_CIDADE", u"Cidade"_s, cidades);
    // activated fires only when the user picks an item, so loading a record into the editors does
    // not recompute its UF.
    connect(cidade, &QComboBox::activated, this, [this] { cidadeEscolhida(); });
    ItensLista redes{{QVariant(), QString()}};
    redes += ListaRedes(db, emp);
    addCombo("dblcbRede", "COD_REDE", u"Rede"_s, redes);
    // UF follows from the city, so it is shown read-only and kept out of the Tab order.
    addDisplay("dbedtUF", "UF", u"UF"_s)->setFocusPolicy(Qt::NoFocus);
    addSection(u"Cadastro"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", u"Usuário"_s);
    addDisplay("dbedtDtCad", "DT_CADASTRO", u"Data"_s);
    addSection(u"Alteração"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário"_s);
    addDisplay("dbedtDtAlt", "DT_ALTERACAO", u"Data"_s);
}

void TfrmTabelaFrete::actNovoExecute()
{
    // A new record has no earlier key; one left from a previous alteration would make
    // verificaGravacao compare against the wrong record.
    chaveAntes_.reset();
    TfrmRegistroComercial::actNovoExecute();
}

void TfrmTabelaFrete::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    // The key is taken after the base class has opened the edit and before the user can change a
    // field. If the edit did not begin, the old value is left alone.
    if (editando())
        chaveAntes_ = ChaveDe(registros());
    if (QWidget *w = editor(u"DESCRICAO"_s))
        w->setFocus();
}

void TfrmTabelaFrete::novoRegistro()
{
    registros().FieldByName(u"TIPO"_s).SetValue(u"A"_s);
    if (QWidget *w = editor(u"DESCRICAO"_s))
        w->setFocus();
}

// Copies the chosen city's UF into the record. The city is read from the record and not from the
// combo, so the choice must already have been written there.
void TfrmTabelaFrete::cidadeEscolhida()
{
    if (!editando())
        return;
    const QVariant cidade = registros().FieldByName(u"COD_CIDADE"_s).Value();
    const QString uf = UFDaCidade(conexao(), empresa(), cidade);
    // A city without a UF, or no city, empties the field instead of leaving the previous city's
    // UF.
    if (uf.isEmpty())
        registros().FieldByName(u"UF"_s).Clear();
    else
        registros().FieldByName(u"UF"_s).SetValue(uf);
    // The field was changed behind the editors, so they are reloaded to show the new UF.
    binder().load();
}

commercial::Recusa TfrmTabelaFrete::verificaGravacao()
{
    // The pointer is null for a new record, and otherwise points into chaveAntes_, which stays
    // unchanged during the call.
    return VerificaTabelaFrete(conexao(), registros(), chaveAntes_ ? &*chaveAntes_ : nullptr);
}

// Stamps the record just before it is written. An insertion gets only the creation user and date,
// an alteration only the change pair, so the creation data stay as they were.
void TfrmTabelaFrete::antesDeGravar(bool inserindo)
{
    AntesDeGravarCadastro(conexao(), CadastroTabelaFrete(), registros(), inserindo);
    const QDateTime agora = db::DataHoraServidor(conexao());
    if (inserindo) {
        registros().FieldByName(u"USUARIO_CAD"_s).SetValue(nomeUsuario());
        registros().FieldByName(u"DT_CADASTRO"_s).SetValue(agora);
        return;
    }
    imagemAntes_.clear();
    // Taken before the change stamps are set, since the log needs the record as it was without
    // them.
    app::MontaImagemRegistro(registros(), u"OV"_s, imagemAntes_);
    registros().FieldByName(u"USUARIO_ALT"_s).SetValue(nomeUsuario());
    registros().FieldByName(u"DT_ALTERACAO"_s).SetValue(agora);
}

void TfrmTabelaFrete::depoisDeGravar(bool inserindo)
{
    // Insertions leave no log entry here, and antesDeGravar took no image for them.
    if (inserindo)
        return;
    QString atual;
    // Built after the save, so this image includes the new user and date stamps.
    app::MontaImagemRegistro(registros(), u"VA"_s, atual);
    app::GravaLogTabela(conexao(), rotina, u"LG_TABELA_FRETE"_s, nomeUsuario(), u"SALVAR"_s,
                        db::DataHoraServidor(conexao()), imagemAntes_, atual);
}

commercial::Recusa TfrmTabelaFrete::verificaExclusao()
{
    return VerificaExclusaoTabelaFrete(conexao(), empresa(),
                                       registros().FieldByName(u"COD_FRETE"_s).AsInteger());
}

void TfrmTabelaFrete::antesDeExcluir()
{
    // The image must be built while the record can still be read; aoExcluir only uses the stored
    // text.
    imagemExclusao_.clear();
    app::MontaImagemRegistro(registros(), u"VA"_s, imagemExclusao_);
}

void TfrmTabelaFrete::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroTabelaFrete());
    // The earlier image is passed empty and the deleted record's goes in the last argument, where
    // a save puts the current one.
    app::GravaLogTabela(conexao(), rotina, u"LG_TABELA_FRETE"_s, nomeUsuario(), u"EXCLUIR"_s,
                        db::DataHoraServidor(conexao()), QString(), imagemExclusao_);
}

} // namespace tarvo::logistics
