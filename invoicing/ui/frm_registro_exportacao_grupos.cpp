// TfrmRegistroExportacao: editing a document or a note already listed, the product and supplier
// searches of the row being keyed, and the audit page of the declaration.

#include "invoicing/ui/frm_registro_exportacao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/ui/pesquisas_cadastro.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QDate kSemDataExportacao(1900, 1, 1);

void mostraDataGrupo(QDateEdit *d, const QVariant &v)
{
    const QDate data = db::toDate(v);
    d->setDate(data.isValid() ? data : kSemDataExportacao);
}

QString textoDataHoraGrupo(const QVariant &v)
{
    const QDateTime t = db::toDateTime(v);
    return t.isValid() ? t.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString();
}

} // namespace

void TfrmRegistroExportacao::ligaGrupos()
{
    const auto liga = [this](QPushButton *b, void (TfrmRegistroExportacao::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(cxbtnEditarDoc, &TfrmRegistroExportacao::cxbtnEditarDocClick);
    liga(cxbtnPesqProd, &TfrmRegistroExportacao::cxbtnPesqProdClick);
    liga(cxbtnEditarExpInd, &TfrmRegistroExportacao::cxbtnEditarExpIndClick);
    liga(cxbtnCancelarExpInd, &TfrmRegistroExportacao::cxbtnCancelarExpIndClick);
    liga(cxbtnPesqForn, &TfrmRegistroExportacao::cxbtnPesqFornClick);
    consultaProduto = [this](int filial) {
        return PesquisaProdutoCadastro(*adodtsExportacao.database(), filial, this);
    };
    consultaFornecedor = [this] {
        return PesquisaFornecedorCadastro(*adodtsExportacao.database(), db::currentCompany(), this);
    };
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { mostraDescricoes(); }); });
    connect(edtCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { mostraDescricoes(); }); });
}

void TfrmRegistroExportacao::montaAuditoria()
{
    tbsAuditoria = new QWidget(pgcPrincipal);
    tbsAuditoria->setObjectName(u"tbsAuditoria"_s);
    auto *coluna = new QVBoxLayout(tbsAuditoria);
    const auto grupo = [this, coluna](const QString &titulo, const char *usuario,
                                      const char *dataHora, QLineEdit *&edtUsuario,
                                      QLineEdit *&edtDataHora) {
        auto *g = new QGroupBox(titulo, tbsAuditoria);
        auto *f = new QFormLayout(g);
        edtUsuario = new QLineEdit(g);
        edtUsuario->setObjectName(QLatin1String(usuario));
        edtUsuario->setReadOnly(true);
        edtDataHora = new QLineEdit(g);
        edtDataHora->setObjectName(QLatin1String(dataHora));
        edtDataHora->setReadOnly(true);
        f->addRow(u"Usuário"_s, edtUsuario);
        f->addRow(u"Data/Hora"_s, edtDataHora);
        coluna->addWidget(g);
    };
    grupo(u"Cadastro"_s, "dbedtUsuarioCad", "dbedtDataHoraCad", dbedtUsuarioCad, dbedtDataHoraCad);
    grupo(u"Alteração"_s, "dbedtUsuarioAlt", "dbedtDataHoraAlt", dbedtUsuarioAlt, dbedtDataHoraAlt);
    grupo(u"Geração SPED Fiscal"_s, "dbedtUsuarioSped", "dbedtDataHoraSped", dbedtUsuarioSped,
          dbedtDataHoraSped);
    coluna->addStretch();
    pgcPrincipal->addTab(tbsAuditoria, u"...&Auditoria..."_s);
}

void TfrmRegistroExportacao::mostraAuditoria()
{
    const QVariantMap &c = atual.cabecalho;
    dbedtUsuarioCad->setText(c.value(u"USUARIO_CAD"_s).toString().trimmed());
    dbedtDataHoraCad->setText(textoDataHoraGrupo(c.value(u"DATAHORA_CAD"_s)));
    dbedtUsuarioAlt->setText(c.value(u"USUARIO_ALT"_s).toString().trimmed());
    dbedtDataHoraAlt->setText(textoDataHoraGrupo(c.value(u"DATAHORA_ALT"_s)));
    dbedtUsuarioSped->setText(c.value(u"USUARIO_SPED"_s).toString().trimmed());
    dbedtDataHoraSped->setText(textoDataHoraGrupo(c.value(u"DATAHORA_SPED"_s)));
}

// The description of the product and the name of the supplier the edits name, of the company.
void TfrmRegistroExportacao::mostraDescricoes()
{
    db::Database &db = *adodtsExportacao.database();
    const int produto = edtCodProd->text().toInt();
    edtDescProd->setText(
        produto > 0
            ? app::DescricaoProduto(db, db::currentCompany(), produto).value_or(QString()).trimmed()
            : QString());
    const int fornecedor = edtCodForn->text().toInt();
    edtNomeForn->setText(fornecedor > 0
                             ? app::RazaoSocialFornecedor(db, db::currentCompany(), fornecedor)
                                   .value_or(QString())
                                   .trimmed()
                             : QString());
}

void TfrmRegistroExportacao::cxbtnEditarDocClick()
{
    const int r = grdDocumentos->currentRow();
    if (!editando() || docEmEdicao_ != -2 || r < 0 || r >= int(atual.documentos.size()))
        return;
    const QVariantMap &d = atual.documentos[std::size_t(r)];
    docEmEdicao_ = r;
    edtNumDoc->setText(d.value(u"NUM_DOC"_s).toString());
    edtSerieDoc->setText(d.value(u"SERIE"_s).toString().trimmed());
    cbbModeloDoc->setCurrentIndex(cbbModeloDoc->findData(d.value(u"MODELO"_s).toString()));
    edtChaveDoc->setText(d.value(u"CHAVE_NFE"_s).toString().trimmed());
    mostraDataGrupo(dtDataDoc, d.value(u"DATA"_s));
    edtCodProd->setText(d.value(u"COD_PROD"_s).toInt() > 0 ? d.value(u"COD_PROD"_s).toString()
                                                           : QString());
    mostraDescricoes();
    habilitaGrupos();
    edtNumDoc->setFocus();
}

QVariantMap *TfrmRegistroExportacao::indiretaEmEdicao()
{
    return indEmEdicao_ >= 0 && indEmEdicao_ < int(atual.indiretas.size())
               ? &atual.indiretas[std::size_t(indEmEdicao_)]
               : nullptr;
}

void TfrmRegistroExportacao::cxbtnEditarExpIndClick()
{
    const int doc = documentoSelecionado();
    const int linha = grdExpIndireta->currentRow();
    if (!editando() || indEmEdicao_ != -2 || doc <= 0 || linha < 0)
        return;
    // The grid lists the notes of the selected document only.
    int visto = -1;
    for (int i = 0; i < int(atual.indiretas.size()); ++i) {
        const QVariantMap &n = atual.indiretas[std::size_t(i)];
        if (n.value(u"COD_EXP_DOC"_s).toInt() != doc || ++visto != linha)
            continue;
        indEmEdicao_ = i;
        edtNumDocInd->setText(n.value(u"NUM_DOC"_s).toString());
        edtSerieInd->setText(n.value(u"SERIE"_s).toString().trimmed());
        cbbModeloInd->setCurrentIndex(cbbModeloInd->findData(n.value(u"MODELO"_s).toString()));
        edtChaveInd->setText(n.value(u"CHAVE_NFE"_s).toString().trimmed());
        mostraDataGrupo(dtDataInd, n.value(u"DATA_DOC"_s));
        edtCodForn->setText(n.value(u"COD_FORN"_s).toInt() > 0 ? n.value(u"COD_FORN"_s).toString()
                                                               : QString());
        edtQtdInd->setText(formatFloat(u"#,0.000"_s, n.value(u"QTD"_s).toDouble()));
        cbbUnidInd->setCurrentText(n.value(u"UNID"_s).toString().trimmed());
        edtNumMemo->setText(n.value(u"NUM_MEMO"_s).toString().trimmed());
        mostraDescricoes();
        habilitaGrupos();
        edtNumDocInd->setFocus();
        return;
    }
}

void TfrmRegistroExportacao::cxbtnCancelarExpIndClick()
{
    indEmEdicao_ = -2;
    habilitaGrupos();
}

void TfrmRegistroExportacao::cxbtnPesqProdClick()
{
    if (!editando() || docEmEdicao_ == -2 || !consultaProduto)
        return;
    const int produto = consultaProduto(dblckFilial->currentData().toInt());
    edtCodProd->setText(produto > 0 ? QString::number(produto) : QString());
    mostraDescricoes();
}

void TfrmRegistroExportacao::cxbtnPesqFornClick()
{
    if (!editando() || indEmEdicao_ == -2 || !consultaFornecedor)
        return;
    const int fornecedor = consultaFornecedor();
    edtCodForn->setText(fornecedor > 0 ? QString::number(fornecedor) : QString());
    mostraDescricoes();
}

} // namespace tarvo::invoicing
