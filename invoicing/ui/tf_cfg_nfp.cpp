/*
 * Shows and saves one branch's invoice printing settings in a form generated from the campos
 * table. The constructor has montaCampos create the editors, and cbempChange then loads the chosen
 * branch into linha_ and has mostra fill them. On saving, BitBtn1Click collects the values with
 * leCampos, has them validated, writes them and closes the window. The column name ties it all
 * together: it is the key of editores_, tipos_ and linha_, and the name of the refused field.
 */
#include "invoicing/ui/tf_cfg_nfp.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/raw_printer_list.h"
#include "framework/report/ui/printer_queues.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/cfg_nfp_register.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// One entry describes one editor. coluna must not repeat in the table: a second entry would
// replace the first in editores_, whose editor would stay on screen without being filled or read.
struct Campo {
    const char16_t *pagina; // empty: the top of the window
    const char16_t *coluna;
    const char16_t *rotulo;
    // Picks the widget and the conversion both ways. 'f' makes a check box, the others a line
    // edit, except for IMPRESSORA, which gets a combo box. A letter not listed here would be
    // treated as text.
    char tipo; // 'i' integer, 'd' decimal, 't' text, 'f' flag "S"/"N"
};

// The order here is the order on screen: fields fill their page three to a row, and tabs appear in
// the order in which their title first occurs. To add a setting, add a line here; montaCampos,
// mostra and leCampos work from the table.
const Campo campos[] = {
    {u"", u"NF", u"Ult.NF Impressa", 'i'},
    {u"", u"TAMANHO", u"Tamanho NF", 'i'},
    {u"", u"TOTAL_IT", u"Total Itens", 'i'},
    {u"", u"SERIE", u"Série", 't'},
    {u"", u"ESPECIE", u"Espécie", 't'},
    {u"", u"IMPRESSORA", u"Impressora Padrão", 't'},
    {u"", u"LINHAS_POL", u"Linhas por polegada", 'i'},
    {u"", u"MICRO_EMP", u"ME", 'f'},
    {u"", u"ALIQ_ICMS_ME", u"ICMS ME", 'd'},
    {u"Cabeçalho", u"IMP_NONF", u"Imprime No.N.F.", 'f'},
    {u"Cabeçalho", u"LIN_NFCAB", u"Lin.No.N.F.", 'i'},
    {u"Cabeçalho", u"COL_NFCAB", u"Col No.N.F.", 'i'},
    {u"Cabeçalho", u"L_NF_NUMPAG", u"Lin # Pg.", 'i'},
    {u"Cabeçalho", u"C_NF_NUMPAG", u"Col # Pg.", 'i'},
    {u"Cabeçalho", u"C_ENDFILIAL", u"Col.End.Fil", 'i'},
    {u"Cabeçalho", u"L_SAIDA", u"Lin.E/S", 'i'},
    {u"Cabeçalho", u"C_ENTRADA", u"Col.Entrada", 'i'},
    {u"Cabeçalho", u"C_SAIDA", u"Col. Saida", 'i'},
    {u"Cabeçalho", u"L_CIDFILIAL", u"Lin.Cid.Fil", 'i'},
    {u"Cabeçalho", u"C_CIDFILIAL", u"Col.Cid.Fil", 'i'},
    {u"Cabeçalho", u"C_UFFILIAL", u"Col.UF.Fil", 'i'},
    {u"Cabeçalho", u"L_FONEFILIAL", u"Lin.Fone.Fil", 'i'},
    {u"Cabeçalho", u"C_FONEILIAL", u"Col.Fone.Fil", 'i'},
    {u"Cabeçalho", u"C_CEPFILIAL", u"Col.CEP.Fil", 'i'},
    {u"Cabeçalho", u"L_CNPJ_FIL", u"Lin.CNPJ Fil.", 'i'},
    {u"Cabeçalho", u"C_CNPJ_FIL", u"Col.CNPJ Filial", 'i'},
    {u"Cabeçalho", u"IMPCOMPACT_CABEC_1", u"Imp.Cab.Compac.", 'f'},
    {u"Cabeçalho", u"L_NAT_OP", u"Lin.Nat.Op.", 'i'},
    {u"Cabeçalho", u"C_NAT_OP", u"Col.Nat.Op.", 'i'},
    {u"Cabeçalho", u"C_CFOP", u"Col. CFOP", 'i'},
    {u"Cabeçalho", u"C_SUB_TRIB", u"Col.Sub.Trib.", 'i'},
    {u"Cabeçalho", u"C_IE_FIL", u"Col.IE Filial", 'i'},
    {u"Cabeçalho", u"L_NOME", u"Lin.Nome", 'i'},
    {u"Cabeçalho", u"C_NOME", u"Col. Nome", 'i'},
    {u"Cabeçalho", u"C_CNPJ", u"Col. CNPJ", 'i'},
    {u"Cabeçalho", u"C_DT_EMISSAO", u"Col.Dt. Emis.", 'i'},
    {u"Cabeçalho", u"L_END", u"Lin.End.", 'i'},
    {u"Cabeçalho", u"C_END", u"Col.End.", 'i'},
    {u"Cabeçalho", u"C_BAIRRO", u"Col.Bairro", 'i'},
    {u"Cabeçalho", u"C_CEP", u"Col. CEP", 'i'},
    {u"Cabeçalho", u"C_DT_SAIDA", u"Col.Dt.Saida", 'i'},
    {u"Cabeçalho", u"L_CIDADE", u"Lin.Cidade", 'i'},
    {u"Cabeçalho", u"C_CIDADE", u"Col.Cidade", 'i'},
    {u"Cabeçalho", u"C_UF", u"Col. U.F.", 'i'},
    {u"Cabeçalho", u"C_TELEFONE", u"Col.Fone", 'i'},
    {u"Cabeçalho", u"TAM_FONE", u"Tam.Fone", 'i'},
    {u"Cabeçalho", u"C_IE", u"Col.I.E.", 'i'},
    {u"Cabeçalho", u"C_HR_SAIDA", u"Col.Hr. Saida", 'i'},
    {u"Cabeçalho", u"TXT_COMP", u"Imp.Texto Complementar", 'f'},
    {u"Cabeçalho", u"TXTCOMPRODAPE", u"Imprimir no Rodapé", 'f'},
    {u"Cabeçalho", u"TXT_1_TIPO", u"Txt.Tipo 1", 't'},
    {u"Cabeçalho", u"TXT_2_TIPO", u"Txt.Tipo 2", 't'},
    {u"Cabeçalho", u"TXT_3_TIPO", u"Txt.Tipo 3", 't'},
    {u"Cabeçalho", u"L_TXT_1", u"Lin.Txt.1", 'i'},
    {u"Cabeçalho", u"L_TXT_2", u"Lin.Txt.2", 'i'},
    {u"Cabeçalho", u"L_TXT_3", u"Lin.Txt.3", 'i'},
    {u"Cabeçalho", u"C_TXT_1", u"Col.Txt.1", 'i'},
    {u"Cabeçalho", u"C_TXT_2", u"Col.Txt.2", 'i'},
    {u"Cabeçalho", u"C_TXT_3", u"Col.Txt.3", 'i'},
    {u"Cabeçalho", u"TXT_1", u"Texto 1", 't'},
    {u"Cabeçalho", u"TXT_2", u"Texto 2", 't'},
    {u"Cabeçalho", u"TXT_3", u"Texto 3", 't'},
    {u"Cabeçalho", u"TXT_FATURA", u"Texto (Título;Vencto;Valor)", 'f'},
    {u"Cabeçalho", u"FAT_COMPACT", u"Imp. Fatura Compactada", 'f'},
    {u"Cabeçalho", u"C_ORDEM_FAT", u"Ordem Fatura", 'i'},
    {u"Cabeçalho", u"L_CPG", u"Lin. C.Pgto", 'i'},
    {u"Cabeçalho", u"C_CPG", u"Col. C.Pagto", 'i'},
    {u"Cabeçalho", u"L_FATURA", u"Lin.Fat.", 'i'},
    {u"Cabeçalho", u"C_FATURA", u"Col.Fat. (1)", 'i'},
    {u"Cabeçalho", u"C_VRFAT_1", u"Vr. Fat. (1)", 'i'},
    {u"Cabeçalho", u"C_DTV_1", u"Dt.Vencto (1)", 'i'},
    {u"Cabeçalho", u"C_FATURA_2", u"Col.Fat. (2)", 'i'},
    {u"Cabeçalho", u"C_VRFAT_2", u"Vr. Fat. (2)", 'i'},
    {u"Cabeçalho", u"C_DTV_2", u"Dt.Vencto (2)", 'i'},
    {u"Cabeçalho", u"IMPFATAUT", u"Imp. Automática", 'f'},
    {u"Cabeçalho", u"VLR_EXT", u"Imp.Valor Extenso", 'f'},
    {u"Cabeçalho", u"L_VLR_EXT", u"Lin.Vlr.Ext.", 'i'},
    {u"Cabeçalho", u"C_VLR_EXT", u"Col.Vlr.Ext.", 'i'},
    {u"Cabeçalho", u"L_ITENS", u"Itens Linha", 'i'},
    {u"Cabeçalho", u"C_PRODUTO", u"Col.Produto", 'i'},
    {u"Cabeçalho", u"IMPCODPROD", u"Tipo", 't'},
    {u"Cabeçalho", u"C_DESCRICAO", u"Col.Descr.", 'i'},
    {u"Cabeçalho", u"C_FATORCONV", u"Col.Fator Conv.", 'i'},
    {u"Cabeçalho", u"C_PESOPORPRODUTO", u"Col.Peso", 'i'},
    {u"Cabeçalho", u"C_ST", u"Col.Sit.Trib", 'i'},
    {u"Cabeçalho", u"C_UN", u"Col.Unid.", 'i'},
    {u"Cabeçalho", u"C_QTD", u"Col.Qtd.", 'i'},
    {u"Cabeçalho", u"C_VRU", u"Col.Vr.Unit.", 'i'},
    {u"Cabeçalho", u"C_VRT", u"Col.Vr.Total", 'i'},
    {u"Cabeçalho", u"C_ICMS", u"Col.ICMS", 'i'},
    {u"Cabeçalho", u"C_NBM_SH", u"Col. NBM", 'i'},
    {u"Cabeçalho", u"C_PER_IPI_PROD", u"Col.IPI", 'i'},
    {u"Cabeçalho", u"C_VR_IPI_PROD", u"Col.Vlr.IPI", 'i'},
    {u"Cabeçalho", u"L_OBS_CORPONF", u"Linha Obs Corpo NF", 'i'},
    {u"Cabeçalho", u"C_OBS_CORPONF", u"Col.Obs Corpo NF", 'i'},
    {u"Cabeçalho", u"N_LIN_APOS_IT", u"Tam.C.Prod.", 'i'},
    {u"Rodapé", u"C_OBS_DESENHOIMPOSTOS", u"Col.Obs Desenho Impostos", 'i'},
    {u"Rodapé", u"TAM_OBS_DESENHOIMPOSTOS", u"Tam.Obs Desenho Impostos", 'i'},
    {u"Rodapé", u"L_BICMS", u"Base ICMS Linha", 'i'},
    {u"Rodapé", u"C_BICMS", u"Col.Base ICMS", 'i'},
    {u"Rodapé", u"C_VRICMS", u"Col.Vr.ICMS", 'i'},
    {u"Rodapé", u"C_BICMSS", u"Col.B.ICMS Sub.", 'i'},
    {u"Rodapé", u"C_VRICMSS", u"Col.Vr.ICMS Sub.", 'i'},
    {u"Rodapé", u"C_VRP", u"Col.Vr.Produto", 'i'},
    {u"Rodapé", u"L_FRETE", u"Vr.Frete Linha", 'i'},
    {u"Rodapé", u"C_FRETE", u"Col.Vr.Frete", 'i'},
    {u"Rodapé", u"C_SEGURO", u"Col.Vr.Seguro", 'i'},
    {u"Rodapé", u"C_DESP", u"Col.Desp. Acess.", 'i'},
    {u"Rodapé", u"C_IPI", u"Col. IPI", 'i'},
    {u"Rodapé", u"C_VRNF", u"Col.Vr.NF.", 'i'},
    {u"Rodapé", u"L_TRANSP", u"Transp. Linha", 'i'},
    {u"Rodapé", u"C_TRANSP", u"Col. Transp.", 'i'},
    {u"Rodapé", u"C_FR_CONTA", u"Col.Frete conta", 'i'},
    {u"Rodapé", u"C_PLACA", u"Col.Placa", 'i'},
    {u"Rodapé", u"C_UFT", u"Col.U.F.", 'i'},
    {u"Rodapé", u"C_CNPJT", u"Col. CNPJ", 'i'},
    {u"Rodapé", u"L_ENDT", u"End.Transp Linha", 'i'},
    {u"Rodapé", u"C_ENDT", u"Col.End.Transp", 'i'},
    {u"Rodapé", u"C_CIDADET", u"Col.Cid.Transp", 'i'},
    {u"Rodapé", u"C_UFT1", u"Col.UF. Transp", 'i'},
    {u"Rodapé", u"C_IET", u"Col.I.E.Transp", 'i'},
    {u"Rodapé", u"L_QTDT", u"Qtdade. Linha", 'i'},
    {u"Rodapé", u"C_QTDT", u"Col.Qtdade.", 'i'},
    {u"Rodapé", u"C_ESPECIE", u"Col. Especie", 'i'},
    {u"Rodapé", u"C_MARCA", u"Col. Marca", 'i'},
    {u"Rodapé", u"C_NUMERO", u"Col. Numero", 'i'},
    {u"Rodapé", u"C_PBR", u"Col.Peso Bruto", 'i'},
    {u"Rodapé", u"C_PLIQ", u"Col.Peso Liq.", 'i'},
    {u"Rodapé", u"L_VRICMS_ME", u"ICMS-ME Linha", 'i'},
    {u"Rodapé", u"C_VRICMS_ME", u"Col.Vr.ICMS-ME", 'i'},
    {u"Rodapé", u"C_ALIQICMS_ME", u"Col.Aliq.ICMS-ME", 'i'},
    {u"Rodapé", u"POS_IMP_OBS", u"Obs. Rodapé/Cabeçalho (R/C)", 't'},
    {u"Rodapé", u"L_OBS", u"Obs. Linha", 'i'},
    {u"Rodapé", u"C_OBS", u"Col. Obs.", 'i'},
    {u"Rodapé", u"LIN_NFROD", u"No.N.F. Linha", 'i'},
    {u"Rodapé", u"COL_NFROD", u"Col. No.N.F.", 'i'},
    {u"Rodapé", u"L_RODAPE", u"Rodape Linha", 'i'},
    {u"Rodapé", u"C_RODAPE", u"Col.Rodape", 'i'},
    {u"Rodapé", u"IMPCOMPACT_RODAPE", u"Imp. Rodapé Compactado", 'f'},
    {u"Canhoto Vertical", u"NF2X", u"Col.NF2X", 'i'},
    {u"Canhoto Vertical", u"L_VLRNF_2X", u"Lin.Vr.NF", 'i'},
    {u"Canhoto Vertical", u"C_VLRNF_2X", u"Col.Vr.NF", 'i'},
    {u"Canhoto Vertical", u"L_VECTO_2X", u"Lin.Vencto.NF", 'i'},
    {u"Canhoto Vertical", u"C_VECTO_2X", u"Col.Vencto.NF", 'i'},
    {u"Canhoto Vertical", u"L_NOMECLI_2X", u"Lin.Cliente", 'i'},
    {u"Canhoto Vertical", u"C_NOMECLI_2X", u"Col.Cliente", 'i'},
    {u"Config. Formulário da NF", u"IMP_NF_VARIOS_FORM", u"Imp NF em vários Formulários", 'f'},
    {u"Config. adicionais NF-e", u"HAB_EMISSAO_SCAN", u"Ativa Emissão de NF-e em Contingência SCAN", 'f'},
    {u"Config. adicionais NF-e", u"NF_SCAN", u"Nº Últ. NF SCAN", 'i'},
    {u"Config. adicionais NF-e", u"SERIE_SCAN", u"Série SCAN", 't'},
    {u"Config. adicionais NF-e", u"ESPECIE_SCAN", u"Espécie SCAN", 't'},
    {u"Config. adicionais NF-e", u"JUSTIFICATIVA_SCAN", u"Justificativa de Entrada em Contingência SVC", 't'},
    {u"MDFe", u"MDFE", u"Num. MDFe", 'i'},
    {u"MDFe", u"MDFE_SERIE", u"Série", 't'},
    {u"DFe", u"ULT_NSU_DFE", u"Ult. NSU (Número Sequêncial Único)", 't'},
};

} // namespace

TF_cfg_nfp::TF_cfg_nfp(db::Database &db, int company, QWidget *parent)
    : QWidget(parent), db_(db), company_(company)
{
    setObjectName(u"TF_cfg_nfp"_s);
    // Closing deletes the window, so it must be created with new and not be used by its caller
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    // Has to be the window's layout before montaCampos runs, since that method casts layout() to a
    // QVBoxLayout and adds the top grid to it.
    auto *layout = new QVBoxLayout(this);
    auto *filial = new QHBoxLayout;
    cbemp = new QComboBox(this);
    cbemp->setObjectName(u"cbemp"_s);
    lblemp = new QLabel(this);
    lblemp->setObjectName(u"lblemp"_s);
    filial->addWidget(new QLabel(u"Filial"_s, this));
    filial->addWidget(cbemp);
    filial->addWidget(lblemp, 1);
    layout->addLayout(filial);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // Needs PageControl1 to exist, as the pages are created inside it. Called before the tabs are
    // added to the layout, it puts the ungrouped fields between the branch line and the tabs.
    montaCampos();
    layout->addWidget(PageControl1, 1);
    auto *botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(u"&Gravar"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    QSqlQuery q = db_.exec(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                           {company_});
    // The code is stored twice, as the text shown and as the integer that currentData() gives back
    // when the settings are read and written.
    while (q.next())
        cbemp->addItem(q.value(0).toString(), q.value(0).toInt());
    // Connected after the combo is filled. Earlier, the first addItem would move the index from -1
    // to 0 and start a load in the middle of the loop.
    connect(cbemp, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbempChange(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { BitBtn1Click(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Does the first load by hand, as filling the combo triggered none. With no branch in the
    // list, currentData() is invalid and the branch code becomes 0.
    cbempChange();
}

QString TF_cfg_nfp::Caption()
{
    return u":: Nota de produtos ::"_s;
}

// Creates an editor for each entry of campos and files it under its column name. It belongs in the
// constructor and runs once, since another call would add a second set of editors.
void TF_cfg_nfp::montaCampos()
{
    auto *topo = new QGridLayout;
    qobject_cast<QVBoxLayout *>(layout())->addLayout(topo);
    // paginas finds the grid of a tab by its title. usados counts the fields already placed in
    // each grid, and value() gives 0 for a grid not seen yet.
    QHash<QString, QGridLayout *> paginas;
    QHash<QGridLayout *, int> usados;
    // Returns the grid for a page title and creates the tab on first use, so the entries of one
    // page need not stand together in the table. An empty title means the grid at the top of the
    // window.
    const auto grade = [&](const QString &pagina) -> QGridLayout * {
        if (pagina.isEmpty())
            return topo;
        if (QGridLayout *g = paginas.value(pagina))
            return g;
        auto *scroll = new QScrollArea(PageControl1);
        // Lets the content follow the width of the tab; without it the content would keep its own
        // size inside the scroll area.
        scroll->setWidgetResizable(true);
        auto *conteudo = new QWidget(scroll);
        auto *g = new QGridLayout(conteudo);
        // Comes after conteudo has its layout, because QScrollArea sizes the widget from it.
        scroll->setWidget(conteudo);
        PageControl1->addTab(scroll, pagina);
        paginas.insert(pagina, g);
        return g;
    };
    for (const Campo &c : campos) {
        QGridLayout *g = grade(QString::fromUtf16(c.pagina));
        // A tab's grid belongs to conteudo, which becomes the parent of its editors. The top grid
        // is nested in the window's own layout, so its editors become children of the window.
        QWidget *pai = g->parentWidget() ? g->parentWidget() : this;
        const QString coluna = QString::fromUtf16(c.coluna);
        const QString rotulo = QString::fromUtf16(c.rotulo);
        QWidget *editor = nullptr;
        const int n = usados.value(g);
        // Each field takes two grid columns, label and editor. The fifth field of a page has n =
        // 4, which gives row 4 / 3 = 1 and column (4 % 3) * 2 = 2, with the editor in column 3.
        const int linha = n / 3, col = (n % 3) * 2;
        if (c.tipo == 'f') {
            editor = new QCheckBox(rotulo, pai);
            // The check box carries its own caption, so it spans both columns and needs no label.
            g->addWidget(editor, linha, col, 1, 2);
        } else {
            if (coluna == u"IMPRESSORA"_s) {
                cbImpressora = new QComboBox(pai);
                // Editable so that a stored printer missing from this machine's list can still be
                // shown and saved: setCurrentText on a fixed list ignores a text it does not
                // contain.
                cbImpressora->setEditable(true);
                for (const report::RawPrinterChoice &p :
                     report::ListaImpressorasTexto({}, report::FilasImpressao()))
                    cbImpressora->addItem(p.caption);
                editor = cbImpressora;
            } else {
                auto *e = new QLineEdit(pai);
                if (c.tipo == 'i') {
                    e->setMaximumWidth(90);
                    // No range is given, so anything that fits an int can be typed, negative
                    // numbers included. The validator acts on typing and not on setText, so a
                    // stored value that is no number still appears.
                    e->setValidator(new QIntValidator(e));
                }
                editor = e;
            }
            g->addWidget(new QLabel(rotulo, pai), linha, col);
            g->addWidget(editor, linha, col + 1);
        }
        // Named after the column, which makes the editor reachable through findChild as well.
        editor->setObjectName(coluna);
        // Counted per grid, so each page starts again at its first cell.
        usados[g] = n + 1;
        editores_.insert(coluna, editor);
        tipos_.insert(coluna, c.tipo);
    }
    // rowCount() is the index just past the last field. Stretching that empty row gathers the
    // spare height at the bottom and keeps the fields together at the top.
    for (QGridLayout *g : std::as_const(paginas))
        g->setRowStretch(g->rowCount(), 1);
}

// Switches the window to the branch selected in the combo. Values typed for the previous branch
// and not saved are replaced by those of the new one.
void TF_cfg_nfp::cbempChange()
{
    const int filial = cbemp->currentData().toInt();
    lblemp->setText(db_.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                               " AND COD_DIV = ?"_s,
                               {company_, filial})
                        .toString()
                        .trimmed());
    // linha_ and nova_ are both handed to GravaConfiguracaoNF when saving, so they must belong to
    // the branch shown. Loading them in the same step as the combo's change keeps the three in
    // line.
    linha_ = LeConfiguracaoNF(db_, company_, filial, nova_);
    mostra();
}

// Copies linha_ into the editors and is the counterpart of leCampos; a change to one conversion
// needs the matching change in the other.
void TF_cfg_nfp::mostra()
{
    for (auto it = editores_.constBegin(); it != editores_.constEnd(); ++it) {
        // A column missing from linha_ gives an invalid QVariant, which ends up as an empty field
        // or a cleared check box.
        const QVariant v = linha_.value(it.key());
        const char tipo = tipos_.value(it.key());
        // Blanks around the stored flag are ignored. Anything but "S", NULL included, leaves the
        // box unchecked.
        if (auto *box = qobject_cast<QCheckBox *>(it.value()))
            box->setChecked(v.toString().trimmed() == u"S"_s);
        else if (auto *combo = qobject_cast<QComboBox *>(it.value()))
            combo->setCurrentText(v.toString().trimmed());
        else if (auto *e = qobject_cast<QLineEdit *>(it.value()))
            e->setText(v.isNull() ? QString()
                       : tipo == 'd' ? formatFloat(v.toDouble(), 2)
                                     : v.toString().trimmed());
    }
}

// Builds the row to be saved from the editors without touching linha_, so a refused save leaves
// the loaded values as they were.
QVariantMap TF_cfg_nfp::leCampos() const
{
    // Starts from the loaded row so that columns without an editor keep their values.
    QVariantMap l = linha_;
    for (auto it = editores_.constBegin(); it != editores_.constEnd(); ++it) {
        const char tipo = tipos_.value(it.key());
        if (auto *box = qobject_cast<QCheckBox *>(it.value())) {
            // A box has two states only, so a flag that was NULL comes back as "N" when it is left
            // unchecked.
            l[it.key()] = box->isChecked() ? u"S"_s : u"N"_s;
        } else if (auto *combo = qobject_cast<QComboBox *>(it.value())) {
            // An emptied combo gives an empty string, whereas an emptied line edit below gives
            // null.
            l[it.key()] = combo->currentText().trimmed();
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            // Blanks alone count as empty and become null, so clearing a number does not store 0.
            // In an integer field " 12 " becomes the number 12, while text that is no integer is
            // passed on as text, so the validation receives what was typed.
            const QString t = e->text().trimmed();
            if (t.isEmpty())
                l[it.key()] = QVariant();
            else if (tipo == 'i')
                l[it.key()] = EhNumeroInteiro(t) ? QVariant(t.toInt()) : QVariant(t);
            else if (tipo == 'd')
                l[it.key()] = ValorDigitado(t) ? QVariant(*ValorDigitado(t)) : QVariant();
            else
                l[it.key()] = t;
        }
    }
    return l;
}

// Saves in a fixed order: read the editors, validate, write, close. A refusal returns before the
// write, so the window stays open with the typed values.
void TF_cfg_nfp::BitBtn1Click()
{
    const QVariantMap l = leCampos();
    const RecusaRegistro recusa = ValidaConfiguracaoNF(l);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        // The refusal names a column, which is also the key of the editor. If no editor has that
        // name, the message is all the user gets.
        if (QWidget *w = editor(recusa.campo)) {
            // The page has to be in front before setFocus(), as a field on a hidden page cannot
            // take the focus. A field in the top grid lies in no page, so the loop leaves the
            // current tab alone.
            for (int i = 0; i < PageControl1->count(); ++i)
                if (PageControl1->widget(i)->isAncestorOf(w))
                    PageControl1->setCurrentIndex(i);
            w->setFocus();
        }
        return;
    }
    // Fetched at the moment of saving, since the user's name goes to the write together with the
    // data.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Receives both the edited row l and linha_, the row as it was loaded. If this call throws,
    // close() is not reached and the typed values stay on screen.
    GravaConfiguracaoNF(db_, company_, cbemp->currentData().toInt(), l, nova_, user.name, linha_);
    // Has to stay the last step: with WA_DeleteOnClose set, closing also ends the life of the
    // window.
    close();
}

} // namespace tarvo::invoicing
