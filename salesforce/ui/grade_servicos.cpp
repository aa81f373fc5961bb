/*
 * Builds read-only grids from row sets and supplies status icons and a modal window opener. A list
 * of ColunaGrade drives the filling: preencheModelo finds the named fields in the row set, and
 * item turns each value into a cell according to its format. criaGradeDetalhe joins the grid and
 * model steps for a small detail table. The icon functions trim their code and map it to a
 * coloured circle.
 */
#include "salesforce/ui/grade_servicos.h"

#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Makes one non-editable cell. A mark is checked for "S" after trimming, so "S " counts but "s"
// does not. A null date leaves the cell blank.
QStandardItem *item(const QVariant &valor, FormatoColuna formato)
{
    auto *it = new QStandardItem;
    it->setEditable(false);
    switch (formato) {
    case FormatoColuna::Marca:
        it->setData(valor.toString().trimmed() == u"S"_s ? Qt::Checked : Qt::Unchecked,
                    Qt::CheckStateRole);
        it->setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
        break;
    case FormatoColuna::DataHora:
    case FormatoColuna::DataHoraCompleta:
        if (!valor.isNull())
            it->setText(valor.toDateTime().toString(formato == FormatoColuna::DataHora
                                                        ? u"dd/MM/yy hh:mm"_s
                                                        : u"dd/MM/yyyy hh:mm:ss"_s));
        break;
    case FormatoColuna::Texto:
    case FormatoColuna::Quebra:
        it->setText(valor.toString().trimmed());
        break;
    }
    return it;
}

QIcon circulo(const QColor &cor)
{
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(cor.darker(150));
    pintor.setBrush(cor);
    pintor.drawEllipse(2, 2, 14, 14);
    return QIcon(p);
}

} // namespace

QTableView *criaGradeLeitura(QWidget *parent, const QString &nome)
{
    auto *grade = new QTableView(parent);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setVisible(false);
    return grade;
}

// Rebuilds the model from scratch. With primeira = 1 and three columns the model has four: column
// 0 gets empty cells for the caller and the first field goes to column 1.
void preencheModelo(QStandardItemModel &modelo, const db::RowSet &linhas,
                    const QList<ColunaGrade> &colunas, int primeira)
{
    // clear also drops the headers and columns, so they are set again. This happens before the
    // test for an empty set, which therefore still shows its titles.
    modelo.clear();
    modelo.setColumnCount(primeira + int(colunas.size()));
    for (int c = 0; c < colunas.size(); ++c)
        modelo.setHeaderData(primeira + c, Qt::Horizontal,
                             QString::fromUtf8(colunas[c].titulo ? colunas[c].titulo : ""));
    if (linhas.isEmpty())
        return;
    // Field positions are looked up once for the whole set instead of once per row; -1 marks a
    // column without a field, which gets an empty value.
    QList<qsizetype> indices;
    for (const ColunaGrade &c : colunas)
        indices << (c.campo ? linhas.requireColumn(QString::fromLatin1(c.campo)) : -1);
    for (const QVariantList &linha : linhas.rows) {
        QList<QStandardItem *> itens;
        for (int c = 0; c < primeira; ++c) {
            auto *vazio = new QStandardItem;
            vazio->setEditable(false);
            itens << vazio;
        }
        for (int c = 0; c < colunas.size(); ++c)
            itens << item(indices[c] < 0 ? QVariant() : linha.value(indices[c]),
                          colunas[c].formato);
        modelo.appendRow(itens);
    }
}

QTableView *criaGradeDetalhe(const db::RowSet &linhas, const QList<ColunaGrade> &colunas,
                             const QString &nome)
{
    // The grid has no parent, so the caller must place it or free it. The model is a child of the
    // grid and goes with it.
    QTableView *grade = criaGradeLeitura(nullptr, nome);
    auto *modelo = new QStandardItemModel(grade);
    preencheModelo(*modelo, linhas, colunas);
    grade->setModel(modelo);
    bool quebra = false;
    for (int c = 0; c < colunas.size(); ++c)
        quebra = quebra || colunas[c].formato == FormatoColuna::Quebra;
    if (quebra) {
        grade->setWordWrap(true);
        grade->horizontalHeader()->setStretchLastSection(true);
        // Widths come before heights, because the height of wrapped text depends on the width of
        // its column.
        grade->resizeColumnsToContents();
        grade->resizeRowsToContents();
    } else {
        grade->resizeColumnsToContents();
    }
    return grade;
}

QIcon iconeStatusJob(const QString &status)
{
    const QString s = status.trimmed();
    if (s == u"1"_s)
        return circulo(QColor(0xf0, 0xc0, 0x20));
    if (s == u"2"_s)
        return circulo(QColor(0x30, 0xa0, 0x40));
    if (s == u"3"_s)
        return circulo(QColor(0xc0, 0x30, 0x30));
    return {};
}

QIcon iconeResultadoLog(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t == u"S"_s)
        return circulo(QColor(0x30, 0xa0, 0x40));
    if (t == u"E"_s)
        return circulo(QColor(0xc0, 0x30, 0x30));
    if (t == u"A"_s)
        return circulo(QColor(0xf0, 0xc0, 0x20));
    return {};
}

QIcon iconeStatusServico(const QString &status)
{
    const QString s = status.trimmed();
    if (s == u"S"_s)
        return circulo(QColor(0x30, 0xa0, 0x40));
    if (s == u"E"_s)
        return circulo(QColor(0xc0, 0x30, 0x30));
    // Unlike the other two icon functions, this one has no empty result: a blank or unknown status
    // also gives the yellow circle.
    return circulo(QColor(0xf0, 0xc0, 0x20));
}

// Returns as soon as the window is shown, without waiting for it to close. Since the window
// deletes itself on closing, a caller that keeps the pointer needs a QPointer or the destroyed
// signal.
QWidget *abreJanelaModal(const QString &classe, const std::function<void(QWidget &)> &prepara)
{
    if (!isFormClassRegistered(classe))
        return nullptr;
    QWidget *janela = CriaFormPorNome(classe);
    if (!janela)
        return nullptr;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Runs before the window is centred and shown, so a size set here counts in the centring and
    // the user does not see values change.
    if (prepara)
        prepara(*janela);
    // Must be set before show, as changing the modality of a visible window has no effect until it
    // is hidden and shown again.
    janela->setWindowModality(Qt::ApplicationModal);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    janela->show();
    ui::showsItsControls(janela);
    return janela;
}

} // namespace tarvo::salesforce
