#include "logistics/ui/frm_parametros_mdfe.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_dir.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString escolheComTfrmDir(QWidget *parent)
{
    const QString antes = DiretorioSelecionado();
    TfrmDir dir(parent);
    dir.move(550, 200);
    dir.exec();
    const QString escolhido = DiretorioSelecionado();
    DiretorioSelecionado() = antes;
    return escolhido == antes ? QString() : escolhido;
}

} // namespace

std::function<QString(QWidget *)> &TfrmParametrosMDFe::escolhePasta()
{
    static std::function<QString(QWidget *)> escolhe = escolheComTfrmDir;
    return escolhe;
}

TfrmParametrosMDFe::TfrmParametrosMDFe(QWidget *parent)
    : TfrmParametrosMDFe(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParametrosMDFe::TfrmParametrosMDFe(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParametrosMDFe"_s, u":: Parâmetros MDFe ::"_s,
                            u"NFE_PARAMETROS"_s, u"MorvicNFe"_s, 14, 2)
{
    // The parameters are keyed by branch alone: the company's branches are those of TDIVISAO.
    // Only the MDF-e columns are read, never the certificate's secrets.
    setConsulta(u"SELECT P.NFE_COD_DIV, P.UF_EMISSAO, P.PATHXML_MDFE,"
                " P.PATHXML_MDFEDISTRIBUICAO, P.PATHXML_MDFEENCERRADOS,"
                " P.PATHXML_MDFECANCELADOS, P.TIPO_IMP_DAMDFE,"
                " CASE P.TIPO_IMP_DAMDFE WHEN 0 THEN '0 - Retrato' WHEN 1 THEN '1 - Paisagem'"
                " ELSE '' END AS DESC_TIPO_IMP_DAMDFE"
                " FROM NFE_PARAMETROS P JOIN TDIVISAO D ON D.COD_DIV = P.NFE_COD_DIV"_s,
                u"D.COD_EMP"_s, u"P.NFE_COD_DIV"_s);
    setOpcoes({{u"Filial"_s, u"P.NFE_COD_DIV"_s, true, u"P.NFE_COD_DIV"_s}});
    setGridColumns({{u"NFE_COD_DIV"_s, u"Filial"_s},
                    {u"UF_EMISSAO"_s, u"UF"_s},
                    {u"DESC_TIPO_IMP_DAMDFE"_s, u"Impressão DAMDFE"_s}});

    addDisplay("dbedtFilial", "NFE_COD_DIV", u"Filial"_s);
    addDisplay("dbedtUF", "UF_EMISSAO", u"UF"_s);
    addSection(u"Diretórios"_s);
    const struct {
        const char *nome;
        const char *campo;
        QString rotulo;
        QPushButton **botao;
    } pastas[] = {
        {"dbmXmlMDFe", "PATHXML_MDFE", u"XML MDFe"_s, &btnPastaMDFe},
        {"dbmXmlDistribuidos", "PATHXML_MDFEDISTRIBUICAO", u"XML Distribuidos"_s,
         &btnPastaDistribuicao},
        {"dbmXmlEncerrados", "PATHXML_MDFEENCERRADOS", u"XML Encerrados"_s, &btnPastaEncerrados},
        {"dbmXmlCancelados", "PATHXML_MDFECANCELADOS", u"XML Cancelados"_s, &btnPastaCancelados},
    };
    for (const auto &p : pastas) {
        QLineEdit *edit = addText(p.nome, p.campo, p.rotulo, 250);
        auto *botao = new QPushButton(u"..."_s, tbsDetalhe);
        botao->setObjectName(u"btn"_s + QString::fromLatin1(p.nome));
        botao->setToolTip(u"Selecionar diretório"_s);
        *p.botao = botao;
        // The editor and its button share the row.
        int linha = -1;
        QFormLayout::ItemRole papel;
        formLayout()->getWidgetPosition(edit, &linha, &papel);
        auto *celula = new QWidget(tbsDetalhe);
        auto *caixa = new QHBoxLayout(celula);
        caixa->setContentsMargins(0, 0, 0, 0);
        formLayout()->removeWidget(edit);
        caixa->addWidget(edit, 1);
        caixa->addWidget(botao);
        formLayout()->setWidget(linha, QFormLayout::FieldRole, celula);
        const QString campo = QString::fromLatin1(p.campo);
        connect(botao, &QPushButton::clicked, this, [this, campo] { escolhePastaDoCampo(campo); });
    }
    addSection(u"DAMDFe"_s);
    addCombo("dbcbTipoImpressao", "TIPO_IMP_DAMDFE", u"Tipo de Impressão"_s,
             {{0, u"0 - Retrato"_s}, {1, u"1 - Paisagem"_s}});
}

// The rows are only altered: the rights applied at show would bring these back.
void TfrmParametrosMDFe::FormShow()
{
    TfrmRegistroComercial::FormShow();
    for (QAction *acao : {actNovo, actExcluir}) {
        acao->setVisible(false);
        acao->setEnabled(false);
    }
}

void TfrmParametrosMDFe::escolhePastaDoCampo(const QString &campo)
{
    if (!editando())
        return;
    const QString pasta = escolhePasta()(this).trimmed();
    if (pasta.isEmpty())
        return;
    registros().FieldByName(campo).SetValue(pasta);
}

} // namespace tarvo::logistics
