#pragma once

// The two return pages of the WMS Via Express exchange window: "Retorno das Entradas" and
// "Retorno das Saídas". Each lists its returns not yet applied in a grid whose rows open their
// items, and "Liberar Documentos" (enabled while the page has rows) applies them all and loads
// the page again. The window places the pages as its last two tabs (their windowTitle is the
// tab's caption) and calls carrega() on both at the end of each of its searches.

#include "logistics/regras/retorno_wms_via_express.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::logistics::ui {

struct AmbienteRetornoWMS {
    db::Database *erp = nullptr;
    // The warehouse's database of the window's branch, connected (the window's own
    // connection); null when it cannot connect, after saying why.
    std::function<db::Database *()> wms;
    int empresa = 0;
    QString usuario; // the current user's name
    // The window's status text and progress bar (total 0 clears the bar).
    std::function<void(const QString &)> status;
    std::function<void(int feitos, int total)> progresso;
};

class PaginaRetornoWMS : public QWidget {
    Q_OBJECT
public:
    enum class Lado { Entradas, Saidas };
    PaginaRetornoWMS(Lado lado, AmbienteRetornoWMS ambiente, QWidget *parent = nullptr);

    Lado lado() const { return lado_; }
    const RetornosWMS &retornos() const { return lista_; }

    // CarregaRetornoEntradas / CarregaRetornoSaidas: the page's lists read again.
    void carrega();
    // "Liberar Documentos" (actLiberaDocumentosExecute).
    void liberaDocumentos();

    QTableView *dbgRetorno = nullptr;
    QPushButton *btnLiberaDocumentos = nullptr;
    QAction *actLiberaDocumentos = nullptr;
    tarvo::ui::ExpandableRows *expansao = nullptr;

private:
    void preencheGrade();
    QWidget *itensDaLinha(int linha);

    Lado lado_;
    AmbienteRetornoWMS ambiente_;
    RetornosWMS lista_;
    QStandardItemModel *modelo_ = nullptr;
};

// The two pages, "Retorno das Entradas" first.
QList<QWidget *> CriaPaginasRetornoWMS(const AmbienteRetornoWMS &ambiente,
                                       QWidget *parent = nullptr);

} // namespace tarvo::logistics::ui
