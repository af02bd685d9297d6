#!/usr/bin/env python3
"""Tests of fieldcount.py on a small tree of its own."""
import os, subprocess, sys, tempfile, textwrap, unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fieldcount.py')

WIDGET_H = '''
class CRuzaWidget {
public:
    int m_nStyle;
    CRect m_rect;
    int m_arr[4];
private:
    int m_nHidden;
};
struct RUZA_RECORD {
    int m_nKind;
};
class CRuzaThingDrawData {
public:
    int m_nState;
};
'''


def run(root, *args):
    out = subprocess.run([sys.executable, TOOL, '--root', root] + list(args),
                         capture_output=True, text=True, check=True).stdout
    return out.splitlines()


class FieldCount(unittest.TestCase):
    def tree(self, files):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        root = tmp.name
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(textwrap.dedent(text))
        return root

    def test_reads_and_writes_by_the_way_the_receiver_is_reached(self):
        cases = [  # body of a look's function, (reads, writes)
            ('CRuzaWidget* p = w; int a = p->m_nStyle;', (1, 0)),
            ('int a = static_cast<CRuzaWidget*>(w)->m_nStyle;', (1, 0)),
            ('int a = static_cast<const CRuzaWidget*>(w)->m_nStyle;', (1, 0)),
            ('int a = ((CRuzaWidget*)w)->m_nStyle;', (1, 0)),
            ('int a = DYNAMIC_DOWNCAST(CRuzaWidget, w)->m_nStyle;', (1, 0)),
            ('auto* p = DYNAMIC_DOWNCAST(CRuzaWidget, w); int a = p->m_nStyle;', (1, 0)),
            ('CRuzaWidget& r = *w; if (r.m_nStyle == 2) {}', (1, 0)),
            ('CRuzaWidget* p = w; p->m_nStyle = 2;', (0, 1)),
            ('CRuzaWidget* p = w; p->m_nStyle |= 2;', (0, 1)),
            ('CRuzaWidget* p = w; p->m_nStyle++;', (0, 1)),
            ('CRuzaWidget* p = w; --p->m_nStyle;', (0, 1)),
            ('CRuzaWidget* p = w; p->m_rect.left = 0;', (0, 1)),
            ('CRuzaWidget* p = w; p->m_arr[1] = 0;', (0, 1)),
            ('static_cast<CRuzaWidget*>(w)->m_nStyle = 1;', (0, 1)),
            ('int* q = &static_cast<CRuzaWidget*>(w)->m_nStyle;', (0, 1)),
            ('CRuzaWidget* p = w; bool b = x && p->m_nStyle;', (1, 0)),
            ('CRuzaWidget* p = w; bool b = p->m_nStyle <= 2 && p->m_rect.left >= 1;', (2, 0)),
            ('// p->m_nStyle = 1;\n CRuzaWidget* p = w; const char* s = "p->m_nStyle";', (0, 0)),
            ('RUZA_RECORD* r = x; r->m_nKind = 1;', (0, 0)),
            ('CRuzaThingDrawData* d = x; int a = d->m_nState;', (0, 0)),
            ('CRuzaLook* l = this; int a = l->m_nMine;', (0, 0)),
        ]
        for body, (reads, writes) in cases:
            with self.subTest(body=body):
                root = self.tree({'ui/toolbars/RuzaWidget.h': WIDGET_H,
                                  'ui/looks/RuzaLook.h': 'class CRuzaLook {\npublic:\n    int m_nMine;\n};\n',
                                  'ui/looks/src/RuzaLook.cpp': 'void CRuzaLook::Draw(CRuzaWidget* w) {\n'
                                  + body + '\n}\n'})
                out = run(root, 'reads', 'ui/looks')
                self.assertIn(f'ui/looks: {reads} reads, {writes} writes', out)

    def test_both_look_folders_by_default(self):
        root = self.tree({'ui/toolbars/RuzaWidget.h': WIDGET_H,
                          'ui/visualmanager/src/A.cpp': 'void F(CRuzaWidget* p) { p->m_nStyle = 1; }\n',
                          'ui/looks/src/B.cpp': 'void G(CRuzaWidget* p) { int a = p->m_nStyle; }\n'})
        out = run(root, 'reads')
        self.assertIn('ui/visualmanager: 0 reads, 1 writes', out)
        self.assertIn('ui/looks: 1 reads, 0 writes', out)
        self.assertIn('total: 1 reads, 1 writes', out)

    def test_public_fields_per_class_and_per_folder(self):
        root = self.tree({'ui/toolbars/RuzaWidget.h': WIDGET_H,
                          'ui/ribbon/RuzaPanel.h': 'class CRuzaPanel {\npublic:\n    int m_a;\n'
                          '    static int m_s;\nprotected:\n    int m_b;\n};\n'})
        self.assertIn('CRuzaWidget: 3 public of 4 data members  (m_arr, m_nStyle, m_rect)',
                      run(root, 'public', 'CRuzaWidget'))
        out = run(root, 'folders')
        self.assertIn('ui/toolbars: 5', out)  # the widget's 3, the record's 1, the drawing record's 1
        self.assertIn('ui/ribbon: 1', out)
        self.assertIn('total public: 6', out)


if __name__ == '__main__':
    unittest.main()
