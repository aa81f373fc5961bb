#include "logistics/ui/frm_layout_etiq_peso_item_sep_aut.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_designer.h"
#include "framework/ui/dataset_editor_binder.h"
#include "logistics/regras/layouts_etiqueta.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/listas_logistica.h"
#include "sales/ui/impressoes_lista_pedidos.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString kCaptionDesigner = u":: Tarvo :: Layout de Etiquetas - Designer"_s;

QList<QPair<QVariant, QString>> tiposEtiqueta()
{
    QList<QPair<QVariant, QString>> itens;
    const QStringList textos = TiposEtiquetaLayout();
    for (int i = 0; i < textos.size(); ++i)
        itens.append({i, textos.at(i)});
    return itens;
}

std::vector<report::Row> linhasDe(const db::RowSet &dados)
{
    std::vector<report::Row> linhas;
    for (const QVariantList &r : dados.rows) {
        report::Row row;
        for (qsizetype c = 0; c < dados.columns.size(); ++c)
            row.insert(dados.columns[c].toUpper(), r.value(c));
        linhas.push_back(std::move(row));
    }
    return linhas;
}

} // namespace

TfrmLayoutEtiqPesoItemSepAut::TfrmLayoutEtiqPesoItemSepAut(QWidget *parent)
    : TfrmLayoutEtiqPesoItemSepAut(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmLayoutEtiqPesoItemSepAut::TfrmLayoutEtiqPesoItemSepAut(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmLayoutEtiqPesoItemSepAut"_s,
                            u":: Layout de Etiquetas ::"_s, u"VD_LAYOUT_ETIQUETAS"_s,
                            u"Vendas"_s, 17, 6)
{
    // The designs stay out of the list; the design step reads the one it needs.
    setConsulta(u"SELECT COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT, TIPO_ETIQUETA, USUARIO_CAD,"
                " DATA_CAD, USUARIO_ALT, DATA_ALT FROM VD_LAYOUT_ETIQUETAS"_s,
                u"COD_EMP"_s, u"COD_LAYOUT"_s);
    setOpcoes({{u"Código"_s, u"COD_LAYOUT"_s, true, u"COD_LAYOUT"_s},
               {u"Nome"_s, u"NOME_LAYOUT"_s, false, u"NOME_LAYOUT"_s}});
    rdbOpc1->setChecked(true);
    setGridColumns({{u"COD_LAYOUT"_s, u"Cód.Layout"_s},
                    {u"NOME_LAYOUT"_s, u"Descrição"_s},
                    {u"USUARIO_CAD"_s, u"Usuário Cadastro"_s},
                    {u"DATA_CAD"_s, u"Data Cadastro"_s},
                    {u"USUARIO_ALT"_s, u"Usuário Alteração"_s},
                    {u"DATA_ALT"_s, u"Data Alteração"_s}});
    addDisplay("dbedtCodigo", "COD_LAYOUT", u"Código"_s);
    dblcbFilial = addCombo("dblcbFilial", "COD_DIV", u"Filial"_s,
                           ListaFiliaisDoUsuario(db, db::currentCompany(), usuarioCompo()));
    dbedtNomeLayout = addText("dbedtNomeLayout", "NOME_LAYOUT", u"Nome Layout"_s, 40, true);
    dbcbTipoEtiqueta = addCombo("dbcbTipoEtiqueta", "TIPO_ETIQUETA", u"Tipo Etiqueta"_s,
                                tiposEtiqueta());
    auto *botoes = new QWidget(tbsDetalhe);
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    btnDesign = new QPushButton(u"Design"_s, botoes);
    btnDesign->setObjectName(u"btnDesign"_s);
    btnDesign->setToolTip(u"Design do Layout"_s);
    btnPreview = new QPushButton(u"Pré Visualização"_s, botoes);
    btnPreview->setObjectName(u"btnPreview"_s);
    btnPreview->setToolTip(u"Preview do Layout"_s);
    linha->addWidget(btnDesign);
    linha->addWidget(btnPreview);
    linha->addStretch();
    addRow(QString(), botoes);
    addSection(u"Cadastro"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", u"Usuário"_s);
    QLineEdit *dataCad = addDisplay("dbedtDataCad", "DATA_CAD", u"Data"_s);
    addSection(u"Alteração"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário"_s);
    QLineEdit *dataAlt = addDisplay("dbedtDataAlt", "DATA_ALT", u"Data"_s);
    // Date and time in full.
    for (QLineEdit *e : {dataCad, dataAlt})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(u"00/00/0000 00:00:00"_s) + 24);
    dblcbFilial->installEventFilter(this);
    connect(btnDesign, &QPushButton::clicked, this, [this] { btnDesignClick(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { edtTxtPesquisa->clear(); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { edtTxtPesquisa->clear(); });
    executaDesigner = [](report::ReportDesigner &designer) {
        designer.setWindowState(Qt::WindowMaximized);
        designer.exec();
    };
    destinos = sales::DestinosEtiquetaPadrao();
}

const report::ReportTemplate &
TfrmLayoutEtiqPesoItemSepAut::designDoRelatorio(RelatorioEtiqueta relatorio)
{
    auto it = relatorios_.find(relatorio);
    if (it == relatorios_.end())
        it = relatorios_.emplace(relatorio, DesignPadraoEtiqueta(relatorio)).first;
    return it->second;
}

bool TfrmLayoutEtiqPesoItemSepAut::dblcbFilialExit()
{
    if (!editando() || !registros().FieldByName(u"COD_DIV"_s).Value().isNull())
        return true;
    MensagemSistema(u"Informe a filial!"_s, u"I"_s);
    QTimer::singleShot(0, dblcbFilial, [c = dblcbFilial] { c->setFocus(); });
    return false;
}

bool TfrmLayoutEtiqPesoItemSepAut::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dblcbFilial && event->type() == QEvent::FocusOut) {
        // Only the clerk moving on: not the combo's own list, nor a box taking the focus.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason)
            dblcbFilialExit();
    }
    return TfrmRegistroComercial::eventFilter(watched, event);
}

void TfrmLayoutEtiqPesoItemSepAut::novoRegistro()
{
    registros().FieldByName(u"COD_LAYOUT"_s).SetValue(0);
    registros().FieldByName(u"TIPO_ETIQUETA"_s).SetValue(0);
    binder().load();
    dblcbFilial->setFocus();
}

void TfrmLayoutEtiqPesoItemSepAut::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    if (editando())
        tipoAntesDaEdicao_ = tipoAtual();
}

int TfrmLayoutEtiqPesoItemSepAut::tipoAtual()
{
    const QVariant v = registros().FieldByName(u"TIPO_ETIQUETA"_s).Value();
    return v.isNull() ? 0 : v.toInt();
}

int TfrmLayoutEtiqPesoItemSepAut::codigoAtual()
{
    return registros().FieldByName(u"COD_LAYOUT"_s).AsInteger();
}

bool TfrmLayoutEtiqPesoItemSepAut::grava()
{
    if (!editando())
        return false;
    db::Dataset &r = registros();
    LayoutEtiqueta l;
    l.codLayout = r.State() == db::DatasetState::Insert ? 0 : codigoAtual();
    l.codDiv = r.FieldByName(u"COD_DIV"_s).Value();
    l.nome = r.FieldByName(u"NOME_LAYOUT"_s).AsString();
    l.tipo = tipoAtual();
    const commercial::Recusa recusa = GravaLayoutEtiqueta(conexao(), l);
    if (!recusa.aceita()) {
        mostraRecusa(recusa);
        return false;
    }
    codigoGravado_ = l.codLayout;
    actCancelarExecute();
    r.Close();
    r.Open();
    r.Locate(u"COD_LAYOUT"_s, codigoGravado_);
    setStatus(u"Gravado"_s);
    return true;
}

void TfrmLayoutEtiqPesoItemSepAut::actSalvarExecute()
{
    grava();
}

void TfrmLayoutEtiqPesoItemSepAut::btnDesignClick()
{
    if (!editando())
        return;
    const bool inserindo = registros().State() == db::DatasetState::Insert;
    const int tipoGuardado = inserindo ? tipoAtual() : tipoAntesDaEdicao_;
    if (!grava())
        return;
    if (!registros().Locate(u"COD_LAYOUT"_s, codigoGravado_))
        return;
    const int tipo = tipoAtual();
    const RelatorioEtiqueta relatorio = RelatorioDoTipoEtiqueta(tipo);
    const QString nome = registros().FieldByName(u"NOME_LAYOUT"_s).AsString().trimmed();
    const QString gravado = DesignLayoutEtiqueta(conexao(), codigoGravado_);
    if (!gravado.trimmed().isEmpty() && tipo == tipoGuardado) {
        try {
            relatorios_[relatorio] = LeDesignEtiqueta(gravado, tipo);
        } catch (const std::exception &e) {
            if (tipo == 3 || tipo == 4)
                MensagemSistema(u"ERRO ao carregar template para design!\rMsg.Original: "_s +
                                    QString::fromUtf8(e.what()),
                                u"E"_s);
            else
                MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
            return;
        }
    }
    std::vector<report::Row> amostra;
    if (tipo >= 2)
        amostra = linhasDe(AmostraPreviewEtiqueta(conexao(), tipo).dados);
    report::ReportDesigner designer(designDoRelatorio(relatorio), kCaptionDesigner,
                                    std::move(amostra), this);
    designer.setObjectName(u"ppdsg"_s + NomeRelatorioEtiqueta(relatorio).mid(5));
    executaDesigner(designer);
    relatorios_[relatorio] = designer.design();
    const bool salva = designer.changed()
                           ? designer.saveRequested()
                           : ConfirmacaoSistema(u"Deseja salvar as alterações?"_s, u"S"_s);
    if (salva) {
        const QString texto = TextoDesignEtiqueta(designer.design(), tipo);
        try {
            // A design the prints could not load is not stored: the stored one stays.
            LeDesignEtiqueta(texto, tipo);
            GravaDesignLayoutEtiqueta(conexao(), codigoGravado_, texto);
        } catch (const std::exception &e) {
            MensagemSistema(u"O design não foi gravado: "_s + QString::fromUtf8(e.what()), u"E"_s);
        }
    }
    actAlterarExecute();
}

void TfrmLayoutEtiqPesoItemSepAut::btnPreviewClick()
{
    if (!editando())
        return;
    const int codigo = registros().State() == db::DatasetState::Insert ? 0 : codigoAtual();
    if (codigo == 0 || DesignLayoutEtiqueta(conexao(), codigo).trimmed().isEmpty()) {
        MensagemSistema(u"É necessário a criação do layout antes de seu preview!"_s, u"I"_s);
        btnDesign->setFocus();
        return;
    }
    const int tipo = tipoAtual();
    const AmostraEtiqueta amostra = AmostraPreviewEtiqueta(conexao(), tipo);
    if (!amostra.mensagem.isEmpty()) {
        MensagemSistema(amostra.mensagem, amostra.tipoMensagem);
        return;
    }
    const RelatorioEtiqueta relatorio = RelatorioDoTipoEtiqueta(tipo);
    try {
        const report::Document etiquetas =
            MontaEtiquetasLayout(designDoRelatorio(relatorio), tipo, amostra.dados);
        if (destinos.tela)
            destinos.tela(etiquetas, registros().FieldByName(u"NOME_LAYOUT"_s).AsString().trimmed());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

} // namespace tarvo::logistics
