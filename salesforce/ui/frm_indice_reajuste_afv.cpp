#include "salesforce/ui/frm_indice_reajuste_afv.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

TfrmIndiceReajusteAFV::TfrmIndiceReajusteAFV(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmIndiceReajusteAFV"_s);
    setWindowTitle(Caption());
    const auto [menu, item] = LugarRotinaAdmAfv(u"Índice de Reajuste"_s);
    setRoutine(SistemaAdmAfv(), menu, item);
    DeclaraListaIndicesReajAfv(lista_);
    setDataset(&lista_);
    montaOpcoes({u"Descrição"_s});
    montaDetalhe();
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { mostra(LeIndiceReajAfv(conexao(), idAtual())); });
    });
    rebindAction(actNovo, &TfrmIndiceReajusteAFV::actNovoExecute);
    rebindAction(actAlterar, &TfrmIndiceReajusteAFV::actAlterarExecute);
    rebindAction(actSalvar, &TfrmIndiceReajusteAFV::actSalvarExecute);
    rebindAction(actCancelar, &TfrmIndiceReajusteAFV::actCancelarExecute);
    rebindAction(actExcluir, &TfrmIndiceReajusteAFV::actExcluirExecute);
}

TfrmIndiceReajusteAFV::~TfrmIndiceReajusteAFV()
{
    setDataset(nullptr);
}

QString TfrmIndiceReajusteAFV::Caption()
{
    return u"Índice de Reajuste AFV"_s;
}

void TfrmIndiceReajusteAFV::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    lckListaPreco = new QComboBox(tbsDetalhe);
    lckListaPreco->setObjectName(u"lckListaPreco"_s);
    lckListaPreco->setMinimumWidth(260);
    form->addRow(u"Lista de Preço"_s, lckListaPreco);
    wwdbcbbCodTipo = new QComboBox(tbsDetalhe);
    wwdbcbbCodTipo->setObjectName(u"wwdbcbbCodTipo"_s);
    wwdbcbbCodTipo->addItem(u"0 - IPI"_s, 0);
    wwdbcbbCodTipo->addItem(u"1 - Índice Livre"_s, 1);
    form->addRow(u"Código do tipo"_s, wwdbcbbCodTipo);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtDescricao->setText(t.toUpper());
    });
    form->addRow(u"Descrição"_s, edtDescricao);
    layout->addLayout(form);
    auto *grupos = new QHBoxLayout;
    grbIndiceLivre = new QGroupBox(u"Índice Livre"_s, tbsDetalhe);
    auto *livre = new QFormLayout(grbIndiceLivre);
    wwdbedtIndiceLivre = new QLineEdit(grbIndiceLivre);
    wwdbedtIndiceLivre->setObjectName(u"wwdbedtIndiceLivre"_s);
    // Digits and the comma only: the point is no decimal separator here.
    wwdbedtIndiceLivre->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9]{0,8}(,[0-9]{0,4})?"_s), wwdbedtIndiceLivre));
    livre->addRow(u"% Índice Livre"_s, wwdbedtIndiceLivre);
    grbIpi = new QGroupBox(u"IPI"_s, tbsDetalhe);
    auto *ipi = new QFormLayout(grbIpi);
    lckTratFiscal = new QComboBox(grbIpi);
    lckTratFiscal->setObjectName(u"lckTratFiscal"_s);
    lckTratFiscal->setMinimumWidth(260);
    ipi->addRow(u"Tratamento Fiscal"_s, lckTratFiscal);
    grupos->addWidget(grbIndiceLivre);
    grupos->addWidget(grbIpi, 1);
    layout->addLayout(grupos);
    layout->addStretch(1);
    connect(wwdbcbbCodTipo, &QComboBox::activated, this,
            [this] { ui::guarded([this] { wwdbcbbCodTipoChange(); }); });
    editavel(false);
}

void TfrmIndiceReajusteAFV::FormShow()
{
    TfrmCadastroComercial::FormShow();
    preencheLookup(lckListaPreco, itensDaConsulta(conexao(),
                                                  u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO"
                                                  " WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                                                  {db::currentCompany()}));
    preencheLookup(lckTratFiscal,
                   itensDaConsulta(conexao(),
                                   u"SELECT COD_TRAT_FISC, DESCRICAO FROM NF_TRAT_FISC"
                                   " WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                                   {db::currentCompany()}));
    pesquisaCom({.todos = true});
}

void TfrmIndiceReajusteAFV::pesquisaCom(const PesquisaComercial &p)
{
    try {
        PesquisaIndicesReajAfv(lista_, p);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Não foi possível pesquisar. Msg. original: "_s + QString::fromUtf8(e.what()), u"E"_s);
    }
}

int TfrmIndiceReajusteAFV::idAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty() || lista_.State() == db::DatasetState::Insert)
        return 0;
    return lista_.FieldByName(u"ID_INDICE"_s).AsInteger();
}

void TfrmIndiceReajusteAFV::mostra(const IndiceReajAfv &i)
{
    edtDescricao->setText(i.DESCRICAO);
    lckListaPreco->setCurrentIndex(lckListaPreco->findData(i.COD_LSTPRC));
    wwdbcbbCodTipo->setCurrentIndex(i.COD_TIPO ? wwdbcbbCodTipo->findData(*i.COD_TIPO) : -1);
    wwdbedtIndiceLivre->setText(
        i.INDICE_LIVRE ? QString::number(*i.INDICE_LIVRE, 'f', 2).replace(u'.', u',') : QString());
    lckTratFiscal->setCurrentIndex(i.COD_TRAT_FISC ? lckTratFiscal->findData(*i.COD_TRAT_FISC)
                                                   : -1);
}

void TfrmIndiceReajusteAFV::editavel(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lckListaPreco, wwdbcbbCodTipo, edtDescricao,
                                                       wwdbedtIndiceLivre, lckTratFiscal})
        w->setEnabled(sim);
    if (sim)
        wwdbcbbCodTipoChange();
}

void TfrmIndiceReajusteAFV::wwdbcbbCodTipoChange()
{
    if (browseMode())
        return;
    const int tipo =
        wwdbcbbCodTipo->currentIndex() >= 0 ? wwdbcbbCodTipo->currentData().toInt() : -1;
    if (tipo == 0)
        wwdbedtIndiceLivre->clear();
    wwdbedtIndiceLivre->setEnabled(tipo != 0);
    lckTratFiscal->setEnabled(tipo != 1);
}

IndiceReajAfv TfrmIndiceReajusteAFV::daTela() const
{
    IndiceReajAfv i;
    i.ID_INDICE = lista_.State() == db::DatasetState::Insert ? 0 : idAtual();
    i.DESCRICAO = edtDescricao->text();
    i.COD_LSTPRC =
        lckListaPreco->currentIndex() >= 0 ? lckListaPreco->currentData().toString() : QString();
    if (wwdbcbbCodTipo->currentIndex() >= 0)
        i.COD_TIPO = wwdbcbbCodTipo->currentData().toInt();
    const QString livre = wwdbedtIndiceLivre->text().trimmed();
    if (!livre.isEmpty())
        i.INDICE_LIVRE = TextoParaValor(livre);
    if (lckTratFiscal->currentIndex() >= 0)
        i.COD_TRAT_FISC = lckTratFiscal->currentData().toInt();
    return i;
}

QWidget *TfrmIndiceReajusteAFV::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_LSTPRC"_s)
        return lckListaPreco;
    if (fieldName == u"COD_TIPO"_s)
        return wwdbcbbCodTipo;
    if (fieldName == u"COD_TRAT_FISC"_s)
        return lckTratFiscal;
    if (fieldName == u"INDICE_LIVRE"_s)
        return wwdbedtIndiceLivre;
    return edtDescricao;
}

void TfrmIndiceReajusteAFV::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (browseMode())
        return;
    mostra({});
    editavel(true);
    edtDescricao->setFocus();
}

void TfrmIndiceReajusteAFV::actAlterarExecute()
{
    const IndiceReajAfv i = LeIndiceReajAfv(conexao(), idAtual());
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    mostra(i);
    editavel(true);
}

void TfrmIndiceReajusteAFV::actSalvarExecute()
{
    if (browseMode())
        return;
    ResultadoGravaIndice r;
    try {
        r = GravaIndiceReajAfv(conexao(), daTela());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao inserir os dados! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    concluiGravacao(u"ID_INDICE"_s, {r.ID_INDICE});
    editavel(false);
}

void TfrmIndiceReajusteAFV::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    editavel(false);
}

void TfrmIndiceReajusteAFV::actExcluirExecute()
{
    const int id = idAtual();
    if (id == 0 || !confirmaExclusao())
        return;
    ExcluiIndiceReajAfv(conexao(), id);
    concluiExclusao();
}

} // namespace tarvo::salesforce
