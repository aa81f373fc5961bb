/*
 * Lists settled instalments in a grid, one row each with a fixed remark. Exibe builds and fills
 * the dialog, then passes it to a replaceable display function or, when none is set, to exec().
 */
#include "receivables/ui/frm_cons_baixado_romaneio.h"

#include "receivables/ui/grades.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Holds the one display function shared by the whole program. It is returned by reference, so
// setExibidor assigns the same object that Exibe reads; until then it is empty and tests as false.
std::function<void(TfrmCons_Baixado_Romaneio &)> &exibidor()
{
    static std::function<void(TfrmCons_Baixado_Romaneio &)> e;
    return e;
}

} // namespace

TfrmCons_Baixado_Romaneio::TfrmCons_Baixado_Romaneio(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmCons_Baixado_Romaneio"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    // The order of these headers fixes the column numbers used by the widths below and by
    // Preenche; moving a column means changing all three places.
    DBGrid1 = gradeSomenteLeitura(
        this, u"DBGrid1"_s,
        {u"Filial"_s, u"Titulo"_s, u"Parcela"_s, u"Tipo"_s, u"Data Pagto"_s, u"Descrição"_s});
    DBGrid1->setColumnWidth(2, 48);
    DBGrid1->setColumnWidth(4, 79);
    DBGrid1->setColumnWidth(5, 233);
    layout->addWidget(DBGrid1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(620, 330);
}

QString TfrmCons_Baixado_Romaneio::Caption()
{
    return u":: Titulos Baixados do Romaneio ::"_s;
}

void TfrmCons_Baixado_Romaneio::Preenche(const QList<TituloViagem> &titulos)
{
    iniciaGrade(DBGrid1, int(titulos.size()));
    for (int r = 0; r < titulos.size(); ++r) {
        const TituloViagem &t = titulos[r];
        celulaInteiro(DBGrid1, r, 0, t.codFil);
        celulaInteiro(DBGrid1, r, 1, t.titulo);
        celulaInteiro(DBGrid1, r, 2, t.parcela);
        celulaTexto(DBGrid1, r, 3, t.tipo);
        celulaData(DBGrid1, r, 4, t.dataPagto);
        celulaTexto(DBGrid1, r, 5, u"Título já baixado"_s);
    }
}

void TfrmCons_Baixado_Romaneio::Exibe(QWidget *parent, const QList<TituloViagem> &titulos)
{
    // The dialog lives on the stack and ends with this call. A replacement display function must
    // therefore be done with the reference when it returns.
    TfrmCons_Baixado_Romaneio lista(parent);
    lista.Preenche(titulos);
    if (exibidor())
        exibidor()(lista);
    else
        lista.exec();
}

void TfrmCons_Baixado_Romaneio::setExibidor(std::function<void(TfrmCons_Baixado_Romaneio &)> e)
{
    exibidor() = std::move(e);
}

} // namespace tarvo::receivables
