#pragma once

// The news window: per product a tree of the released versions (unread ones in bold) and the
// tasks of the selected version, with a keyword and, for the system itself, the module and
// sub-module filters. Reading marks the versions as read for the user.

#include "framework/ui/frm_temp_new_form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

class TfrmNovidadesVersoes : public TfrmTempNewForm {
    Q_OBJECT
public:
    // db: the connection the window reads (the main connection when null). Company and user
    // come from the application context.
    explicit TfrmNovidadesVersoes(db::Database *db = nullptr, QWidget *parent = nullptr);
    ~TfrmNovidadesVersoes() override;

    // The open window, if any (cleared when it is freed).
    static TfrmNovidadesVersoes *instance();
    // Creates the window when absent, places it at the top left and shows it. onClosed runs
    // after the reading marks of the close (the news counter).
    static TfrmNovidadesVersoes *Open(QWidget *parent, std::function<void()> onClosed,
                                      db::Database *db = nullptr);

    struct Tab {
        int product = 0; // 0 for "Outros": the product chosen in cbbSistema
        QWidget *page = nullptr;
        QTreeWidget *tree = nullptr;
        QLineEdit *keyword = nullptr;
        QPushButton *clearKeyword = nullptr;
        QPushButton *search = nullptr;
        QTextEdit *details = nullptr;
        int tag = 0; // 1 once visited
    };

    QTabWidget *pgcSistemas = nullptr;
    QComboBox *cbbSistema = nullptr;
    TRyCheckCombo *cxchkModulo = nullptr;
    TRyCheckCombo *cxchkSubModulo = nullptr;
    QPushButton *cxbtnLimparModulo = nullptr;
    QPushButton *cxbtnLimparSubModulo = nullptr;
    QLabel *lblVersao = nullptr;

    Tab &tab(int index) { return tabs_[index]; }
    bool hasNews() const { return hasNews_; }
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    // The "Pesquisar" of a tab: marks its product read, then searches.
    void Pesquisar(int tabIndex);
    // The search alone.
    void PesquisaTarefas(int tabIndex);
    // Loads a product's version tree into the tab; false when the product has no version.
    bool CarregaVersoes(int tabIndex, int product);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTab(int index, const QString &caption, int product);
    void FormShow();
    void CarregaSistemas();
    void CarregaModulos(TRyCheckCombo *combo, const QString &table, const QString &failure);
    void MarcaLeitura(int product);
    void TabChanged(int index);
    void SistemaChanged();
    int productOf(int tabIndex, bool *ok);
    db::Database &database() const;

    db::Database *db_;
    QList<Tab> tabs_;
    bool hasNews_ = false;
    bool shown_ = false;
    bool loading_ = false;
    std::function<void()> onClosed_;
};

} // namespace tarvo::shell
